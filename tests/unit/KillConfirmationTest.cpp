/*
 * Checks how the popup kill confirmation decides and what it leaves behind. A table of cases is
 * run through confirm() on one shared fixture, so each pass first resets the NotConfirmPopupFilter
 * setting (in memory and in the settings file), the popup list and the save hook. Each case then
 * checks four things: the returned kill decision, whether a dialog was shown, the popup filter
 * list with its Filter.ini copy and save request, and the setting afterwards. Two more tests cover
 * the filter sound, which needs both its resource file and its setting, and record(), which always
 * counts a kill but writes its kind's output line only while OutputSaveFilter is on.
 */
#include <gtest/gtest.h>

#include <string>

#include "AdFilterFixture.h"
#include "app/settings/IniFile.h"
#include "filters/KillConfirmation.h"

namespace velvane {
namespace {

class KillConfirmationTest : public AdFilterFixture {};

TEST_F(KillConfirmationTest, Answers) {
    // None means confirm() must decide without a dialog, so no answer callback is installed for
    // such a case.
    enum class Dialog { None, Ok, Cancel };
    const struct {
        const char* name;
        const char* address;
        // Defaults let each case spell out only what differs; kill has no default, so every case
        // must state the expected decision.
        bool automatic = true;
        int notConfirm = 0;
        Dialog dialog = Dialog::None;
        const char* edited = nullptr;  // the address as the user left it
        bool addToList = false;
        bool dontShowAgain = false;
        bool kill;
        bool listed = false;  // the edited address is in the popup filter list afterwards
        // Expected NotConfirmPopupFilter after the call, checked both in settings_ and in the
        // settings file.
        int notConfirmAfter = 0;
    } cases[] = {
        {.name = "listed page", .address = "http://ads.test/x", .automatic = false, .kill = true},
        {.name = "in the popup list", .address = "http://listed.test/x", .kill = true},
        {.name = "confirmations off",
         .address = "http://a.test/",
         .notConfirm = 1,
         .kill = true,
         .notConfirmAfter = 1},
        {.name = "blank", .address = "about:blank", .kill = true},
        {.name = "OK", .address = "http://a.test/", .dialog = Dialog::Ok, .kill = true},
        {.name = "OK and add the edited address",
         .address = "http://a.test/pop?id=1",
         .dialog = Dialog::Ok,
         .edited = "http://a.test/pop*",
         .addToList = true,
         .kill = true,
         .listed = true},
        {.name = "Cancel does not add",
         .address = "http://a.test/",
         .dialog = Dialog::Cancel,
         .addToList = true,
         .kill = false},
        {.name = "Cancel and never ask again",
         .address = "http://a.test/",
         .dialog = Dialog::Cancel,
         .dontShowAgain = true,
         .kill = false,
         .notConfirmAfter = 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A previous case may have left the setting at 1 or added an entry, so both copies of the
        // setting and the popup list are rewritten before every case.
        settings_.notConfirmPopupFilter = c.notConfirm;
        IniFile(paths_.settingsFile).writeInt("Settings", "NotConfirmPopupFilter", c.notConfirm);
        // This pattern is what the "in the popup list" case matches, letting it kill without a
        // dialog.
        filters().lists().setPopupLists({"http://listed.test/*"}, {});
        int saveRequests = 0;
        // Counts save requests so a case that adds an entry can expect exactly one and every other
        // case none.
        filters().hooks.requestSettingsSave = [&saveRequests] { ++saveRequests; };
        if (c.dialog != Dialog::None)
            dialogs().answerConfirm([&c](PopupConfirmModel& model) {
                // Both boxes start unticked, the field holds the address.
                EXPECT_FALSE(model.addToList);
                EXPECT_FALSE(model.dontShowAgain);
                EXPECT_EQ(model.address, c.address);
                if (c.edited) model.address = c.edited;
                model.addToList = c.addToList;
                model.dontShowAgain = c.dontShowAgain;
                // Returning true stands for pressing OK, false for Cancel.
                return c.dialog == Dialog::Ok;
            });
        // The count is taken before the call so only this case's dialog is measured, not those of
        // earlier passes.
        const std::size_t shown = dialogs().confirmsShown().size();

        EXPECT_EQ(filters().confirmation().confirm(c.address, c.automatic), c.kill);

        EXPECT_EQ(dialogs().confirmsShown().size() - shown, c.dialog == Dialog::None ? 0u : 1u);
        // The entry to look for: the edited text when the case edits, otherwise the page address.
        const std::string added = c.edited ? c.edited : c.address;
        const auto& list = filters().lists().popupFilter();
        EXPECT_EQ(std::find(list.begin(), list.end(), added) != list.end(), c.listed);
        EXPECT_EQ(saveRequests, c.listed ? 1 : 0);
        // An added entry is in Filter.ini at once, not only at the next options OK.
        filters().file().waitForWrites();
        // Filter.ini is read back after pending writes finish; the test expects it to equal the
        // list only in cases that added an entry.
        EXPECT_EQ(filters().file().load().popupFilter == list, c.listed);
        EXPECT_EQ(settings_.notConfirmPopupFilter, c.notConfirmAfter);
        // The default of -1 makes a missing key fail against both 0 and 1.
        EXPECT_EQ(IniFile(paths_.settingsFile).readInt("Settings", "NotConfirmPopupFilter", -1),
                  c.notConfirmAfter);
    }
}

TEST_F(KillConfirmationTest, SoundPlaysOnlyWhenTheFileIsThere) {
    // With confirmations off, confirm() kills without a dialog, so only the sound path is
    // exercised.
    settings_.notConfirmPopupFilter = 1;
    filters().confirmation().confirm("http://a.test/", true);
    EXPECT_TRUE(fake_.sound.played().empty());

    // The path is built by plain string concatenation, so the folder string must end with a
    // separator.
    std::filesystem::create_directories(paths_.resourceFolder);
    IniTestFolder::put(paths_.resourceFolder + "PopFilter.wav", "RIFF");
    filters().confirmation().confirm("http://a.test/", true);
    EXPECT_EQ(fake_.sound.played().size(), 1u);
    // Sound switched off: the count must stay at the one play from before.
    settings_.playPopupFilterSound = 0;
    filters().confirmation().confirm("http://a.test/", true);
    EXPECT_EQ(fake_.sound.played().size(), 1u);
}

TEST_F(KillConfirmationTest, RecordCountsAndWritesTheLineOfItsKind) {
    const struct {
        KillConfirmation::Kind kind;
        const char* text;
    } cases[] = {
        {KillConfirmation::Automatic, "Auto Popup Filter => http://k0.test/"},
        {KillConfirmation::UserList, "User List  Filter => http://k2.test/"},
        {KillConfirmation::Dialog, "Dialog Filter => http://k3.test/"},
    };
    for (const auto& c : cases) {
        const std::string address = std::string(c.text).substr(std::string(c.text).find("http"));
        filters().confirmation().record(address, c.kind);
        EXPECT_NE(outputCollector().find(c.text), std::string::npos) << c.text;
    }
    EXPECT_EQ(filteredCount(), 3);

    // Without OutputSaveFilter the item still counts, but leaves no line.
    settings_.outputSaveFilter = 0;
    // OutputSaveFilter is off here, so this fourth record must count but add no line.
    filters().confirmation().record("http://quiet.test/", KillConfirmation::Automatic);
    EXPECT_EQ(filteredCount(), 4);
    EXPECT_EQ(outputCollector().find("quiet.test"), std::string::npos);
}

}  // namespace
}  // namespace velvane
