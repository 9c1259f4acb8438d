/*
 * Drives the filter commands through the frame and checks their effects on AppSettings, on the
 * settings and Filter.ini files, and on the request filter shared with the web processes. Commands
 * change settings_. FilterSwitches::current derives the on/off bitmask from them, and the request
 * filter's registration is read only after run() has done the queued work. The add-to-list
 * commands and the Options pages are answered through the fake dialogs, and the answers are queued
 * before each command. The last two tests check the filter page models and the list editor on
 * their own, without a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdFilterFixture.h"
#include "app/settings/IniFile.h"
#include "engine/HostInterface.h"
#include "filters/ContentFilterPageModel.h"
#include "filters/FilterSwitches.h"
#include "filters/PopupFilterPageModel.h"
#include "filters/match/FilterStateMessage.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

using Lines = std::vector<std::string>;

class FilterCommandsTest : public AdFilterFixture {
  protected:
    // The flying script is not in the test's program folder.
    FilterCommandsTest() { settings_.useFlyingFilter = 0; }

    // The bitmask of filters that are on now, derived from the current settings.
    int switches() { return FilterSwitches::current(settings_); }
    bool checked(int id) { return frame().commands().isChecked(id); }
    // Runs the queued work first, so the registration reflects the last command.
    bool registered() {
        run();
        return frame().host().requestFilter().registered();
    }
};

// The stored enableFilter of 15 asks for more than is on. Only killPop and useDialogFilter are 1,
// so turning the master switch off stores kPopup | kDialog.
TEST_F(FilterCommandsTest, MasterSwitchRoundTrip) {
    settings_.killPop = 1;
    settings_.useUrlFilter = 0;
    settings_.useDialogFilter = 1;
    settings_.useFlyingFilter = 0;
    settings_.enableFilter = 15;
    filters();
    EXPECT_TRUE(checked(cmd::EnableFilter));

    // Master off: the current switches drop to 0, but enableFilter keeps the switches that were
    // on, so turning the master switch back on can restore them.
    command(cmd::EnableFilter);
    EXPECT_EQ(switches(), 0);
    EXPECT_EQ(settings_.enableFilter, FilterSwitches::kPopup | FilterSwitches::kDialog);
    EXPECT_FALSE(checked(cmd::EnableFilter));
    EXPECT_FALSE(registered());

    command(cmd::EnableFilter);
    // Turning it back on restores exactly popup and dialog. The content filter stays off because
    // useUrlFilter was 0.
    EXPECT_EQ(switches(), FilterSwitches::kPopup | FilterSwitches::kDialog);
    EXPECT_TRUE(checked(cmd::EnableFilter));
    EXPECT_TRUE(checked(cmd::EnablePopupFilter));
    EXPECT_FALSE(checked(cmd::EnableContentFilter));
    EXPECT_TRUE(registered());
}

// rememberSwitches writes the current bitmask to the settings and the settings file, but only
// while some filter is on.
TEST_F(FilterCommandsTest, ExitRemembersTheSwitchesOnlyWhileAnyIsOn) {
    filters();
    settings_.useUrlFilter = 0;
    settings_.useFlyingFilter = 0;
    filters().rememberSwitches();
    EXPECT_EQ(settings_.enableFilter, FilterSwitches::kPopup | FilterSwitches::kDialog);
    EXPECT_EQ(IniFile(paths_.settingsFile).readInt("Settings", "EnableFilter", -1),
              FilterSwitches::kPopup | FilterSwitches::kDialog);

    command(cmd::EnableFilter);  // all off
    filters().rememberSwitches();
    // With all filters off, the remembered value stays popup | dialog instead of becoming 0.
    EXPECT_EQ(settings_.enableFilter, FilterSwitches::kPopup | FilterSwitches::kDialog);
}

// Each toggle is a command id paired with a pointer to the AppSettings member it flips. Two runs
// take the member from 1 to 0 and back, with the check mark following.
TEST_F(FilterCommandsTest, TogglesFlipTheirSettingAndTheRequestFilterFollows) {
    const struct {
        int id;
        int AppSettings::*setting;
    } cases[] = {
        {cmd::EnablePopupFilter, &AppSettings::killPop},
        {cmd::EnableContentFilter, &AppSettings::useUrlFilter},
        {cmd::EnableDialogFilter, &AppSettings::useDialogFilter},
    };
    filters();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        command(c.id);
        EXPECT_EQ(settings_.*c.setting, 0);
        EXPECT_FALSE(checked(c.id));
        command(c.id);
        EXPECT_EQ(settings_.*c.setting, 1);
        EXPECT_TRUE(checked(c.id));
    }
    // With the content filter off, the dialog filter still keeps the request filter registered.
    command(cmd::EnableContentFilter);
    EXPECT_TRUE(registered());  // the dialog filter keeps it
    command(cmd::EnableDialogFilter);
    // The popup filter is still on here, yet the request filter is unregistered. The popup filter
    // alone does not keep it.
    EXPECT_FALSE(registered());
}

// The dialog offers the active page's address with the close box ticked. The edited address is
// stored, one settings save is asked for, and the page is closed.
TEST_F(FilterCommandsTest, AddToPopupFilterOffersThePageAndClosesIt) {
    int saveRequests = 0;
    filters().hooks.requestSettingsSave = [&saveRequests] { ++saveRequests; };
    openPage("keep", true);
    openPage("ads");
    activate("ads");
    dialogs().answerAddToPopup([this](AddToPopupModel& model) {
        EXPECT_EQ(model.address, url("ads"));
        EXPECT_TRUE(model.closePage);
        model.address = "http://site.test/ad*";
        return true;
    });
    command(cmd::AddToPopupFilter);
    EXPECT_EQ(filters().lists().popupFilter(), Lines{"http://site.test/ad*"});
    EXPECT_EQ(saveRequests, 1);
    EXPECT_EQ(tab("ads"), nullptr);

    // Cancel changes nothing; an unticked box keeps the page.
    dialogs().answerAddToPopup([](AddToPopupModel&) { return false; });
    command(cmd::AddToPopupFilter);
    dialogs().answerAddToPopup([](AddToPopupModel& model) {
        model.address = "http://other.test/";
        model.closePage = false;
        return true;
    });
    command(cmd::AddToPopupFilter);
    EXPECT_EQ(filters().lists().popupFilter(),
              (Lines{"http://site.test/ad*", "http://other.test/"}));
    EXPECT_NE(tab("keep"), nullptr);
    // Both entries are in Filter.ini already: an exit or a crash now loses neither.
    filters().file().waitForWrites();
    EXPECT_EQ(filters().file().load().popupFilter,
              (Lines{"http://site.test/ad*", "http://other.test/"}));
}

// A page showing about:blank is not offered to the popup filter: no dialog is shown.
TEST_F(FilterCommandsTest, AddToPopupFilterIgnoresBlankPages) {
    filters();
    CChildFrame* page = openPage("page", true);
    engineOf(page->view()).setLocation("about:blank", "");
    command(cmd::AddToPopupFilter);
    EXPECT_TRUE(dialogs().addsShown().empty());
}

// The first run offers the context element's address and stores the typed pattern. The second run,
// with no element, offers the previous text again, and its cancelled answer adds nothing.
TEST_F(FilterCommandsTest, AddToContentFilterOffersTheElementOrThePreviousText) {
    filters().load();
    std::optional<std::string> element = "http://ads.test/banner.gif";
    filters().hooks.contextElementAddress = [&element] { return element; };
    fake_.dialogs.answerInput(std::string("http://ads.test/*.gif"),
                              "URL Add to Content Filter List");
    command(cmd::AddToContentFilter);
    element.reset();
    fake_.dialogs.answerInput(std::nullopt);
    command(cmd::AddToContentFilter);

    ASSERT_EQ(fake_.dialogs.questions().size(), 2u);
    EXPECT_EQ(fake_.dialogs.questions()[0].initial, "http://ads.test/banner.gif");
    EXPECT_EQ(fake_.dialogs.questions()[1].initial, "http://ads.test/banner.gif");
    EXPECT_EQ(filters().lists().contentFilter(), Lines{"http://ads.test/*.gif"});
    EXPECT_TRUE(filters().lists().isAdContent("http://ads.test/x.gif"));
    run();
    // The web processes got the new list.
    const auto sent = frame().host().requestFilter().sentState();
    EXPECT_EQ(sent.contentFilter, Lines{"http://ads.test/*.gif"});
}

// Covers one confirmed Options run. The edited Windows path is stored as a file address, the
// removed and blank entries disappear, and pop2 comes back empty because the saved list is
// renumbered from 1.
TEST_F(FilterCommandsTest, OptionsConfirmationWritesChangesAndSavesTheLists) {
    IniTestFolder::put(paths_.userFolder + "Filter.ini",
                       "[PopFilter]\r\npop1=http://old.test/*\r\npop2=http://gone.test/\r\n");
    filters().load();
    answerFilterPages([](PopupFilterPageModel& popup, ContentFilterPageModel& content) {
        EXPECT_EQ(popup.filterList.items(), (Lines{"http://old.test/*", "http://gone.test/"}));
        popup.filterList.edit(0, "C:\\ads\\pop.htm");
        popup.filterList.select(1);
        popup.filterList.removeSelected();
        popup.filterList.edit(popup.filterList.insert(), "  ");  // left blank: dropped
        popup.killDupWin = false;
        popup.setBound(100);
        content.useUrlFilter = false;
        content.filterList.edit(content.filterList.insert(), "*.swf");
        content.blankContent = "[ad]";
        return true;
    });
    command(cmd::Options);
    filters().file().waitForWrites();

    EXPECT_EQ(settings_.killDupWin, 0);
    EXPECT_EQ(settings_.popupBound, 100);
    EXPECT_EQ(settings_.useUrlFilter, 0);
    const IniFile ini(paths_.settingsFile);
    EXPECT_EQ(ini.readInt("Settings", "KillDupWin", -1), 0);
    EXPECT_EQ(ini.readInt("Settings", "PopupBound", -1), 100);
    EXPECT_EQ(ini.readString("Filter", "BlankContent"), "[ad]");
    // Only values the pages changed are written, so KillPop stays absent and reads back the
    // default -1.
    EXPECT_EQ(ini.readInt("Settings", "KillPop", -1), -1);  // unchanged values are not written

    EXPECT_EQ(filters().lists().popupFilter(), Lines{"file:///C:/ads/pop.htm"});
    EXPECT_EQ(filters().lists().contentFilter(), Lines{"*.swf"});
    const IniFile filterIni(paths_.userFolder + "Filter.ini");
    EXPECT_EQ(filterIni.readString("PopFilter", "pop1"), "file:///C:/ads/pop.htm");
    EXPECT_EQ(filterIni.readString("PopFilter", "pop2"), "");
    EXPECT_EQ(filterIni.readString("UrlFilter", "url1"), "*.swf");
    // The blank-content text reaches the content script as a quoted string.
    EXPECT_NE(filters().contentScript().find("\"[ad]\""), std::string::npos);
    run();
    EXPECT_FALSE(frame().host().requestFilter().sentState().contentFilterOn);
    EXPECT_TRUE(frame().host().requestFilter().registered());  // the dialog filter keeps it
}

TEST_F(FilterCommandsTest, EntriesThatNeverMatchAWebAddressAreQuestioned) {
    IniTestFolder::put(paths_.userFolder + "Filter.ini", "[UrlFilter]\r\nurl1=/kept/*\r\n");
    filters().load();
    answerFilterPages([](PopupFilterPageModel& popup, ContentFilterPageModel& content) {
        content.filterList.edit(content.filterList.insert(), "/ads/*");
        popup.unfilterList.edit(popup.unfilterList.insert(), "good.example.com");
        return true;
    });
    // Only the new entries are asked about; the one already stored is not.
    fake_.dialogs.answerMessageBox(MessageBox::IdNo, "*good.example.com*");
    fake_.dialogs.answerMessageBox(MessageBox::IdYes, "Did you mean */ads/*?");
    command(cmd::Options);
    EXPECT_EQ(filters().lists().contentFilter(), (Lines{"/kept/*", "*/ads/*"}));
    EXPECT_EQ(filters().lists().popupUnfilter(), Lines{"good.example.com"});
    EXPECT_TRUE(filters().lists().isAdContent("http://site.test/ads/x.gif"));

    fake_.dialogs.answerInput(std::string("/banners/*"));
    fake_.dialogs.answerMessageBox(MessageBox::IdYes, "*/banners/*");
    command(cmd::AddToContentFilter);
    EXPECT_EQ(filters().lists().contentFilter().back(), "*/banners/*");
    // Every queued answer was used, so the add command asked its own question as well.
    EXPECT_EQ(fake_.dialogs.pendingAnswers(), 0u);
}

// A web process that starts before the delayed load still receives the lists, read straight from
// Filter.ini.
TEST_F(FilterCommandsTest, AWebProcessStartingBeforeTheDelayedLoadGetsTheLists) {
    IniTestFolder::put(paths_.userFolder + "Filter.ini", "[UrlFilter]\r\nurl1=*/ads/*\r\n");
    filters();  // the main frame is up; the delayed initialisation has not run
    const auto start = fake_.extensions.startProcess();
    ASSERT_TRUE(start.contains(FilterStateMessage::kName));
    const FilterState state = FilterStateMessage::decode(start.at(FilterStateMessage::kName));
    EXPECT_TRUE(state.contentFilterOn);
    EXPECT_EQ(state.contentFilter, Lines{"*/ads/*"});

    // The delayed load keeps what was read and sends nothing new.
    filters().load();
    run();
    EXPECT_EQ(filters().lists().contentFilter(), Lines{"*/ads/*"});
    // The count stays at 1: the later load sent no second message.
    EXPECT_EQ(fake_.extensions.count(FilterStateMessage::kName), 1u);
}

TEST_F(FilterCommandsTest, CancelledOptionsChangeNothing) {
    filters().load();
    const AppSettings before = settings_;
    // The pages change a switch and a list but return false, so neither the settings nor the lists
    // change.
    answerFilterPages([](PopupFilterPageModel& popup, ContentFilterPageModel&) {
        popup.killPop = false;
        popup.filterList.insert();
        return false;
    });
    command(cmd::Options);
    EXPECT_EQ(settings_, before);
    EXPECT_TRUE(filters().lists().popupFilter().empty());
}

TEST(FilterPageModelTest, EnablingRulesAndTheSlider) {
    AppSettings settings;
    // A stored bound of 130 is shown as 140. store() keeps 130 unless the slider was moved.
    settings.popupBound = 130;  // between two steps, as a hand-edited file may hold
    CFilterLists lists;
    PopupFilterPageModel popup(settings, lists);
    EXPECT_EQ(popup.bound(), 140);
    AppSettings edited = settings;
    popup.store(edited);
    EXPECT_EQ(edited.popupBound, 130);  // not moved: kept
    // The slider takes values from 80 to 160 in steps of 20 and rounds halfway values up: 89 gives
    // 80, 90 gives 100, and 500 gives 160.
    for (const auto& [asked, shown] :
         std::vector<std::pair<int, int>>{{0, 80}, {89, 80}, {90, 100}, {120, 120}, {500, 160}}) {
        popup.setBound(asked);
        EXPECT_EQ(popup.bound(), shown) << asked;
    }
    popup.store(edited);
    EXPECT_EQ(edited.popupBound, 160);

    // The popup tests depend on killPop, while the popup lists depend on killListWin, even with
    // killPop off. The content lists depend on useUrlFilter.
    EXPECT_TRUE(popup.popupTestsEnabled());
    popup.killPop = false;
    EXPECT_FALSE(popup.popupTestsEnabled());
    EXPECT_TRUE(popup.listsEnabled());
    popup.killListWin = false;
    EXPECT_FALSE(popup.listsEnabled());

    ContentFilterPageModel content(settings, lists);
    EXPECT_TRUE(content.listsEnabled());
    content.useUrlFilter = false;
    EXPECT_FALSE(content.listsEnabled());
}

TEST(FilterListEditorTest, InsertDeleteEdit) {
    FilterListEditor list({"a", "b", "c"});
    EXPECT_EQ(list.insert(), 3);
    EXPECT_EQ(list.items().back(), "http://www.");
    list.edit(3, "d");
    list.select(1);
    list.removeSelected();
    EXPECT_EQ(list.items(), (Lines{"a", "c", "d"}));
    // Removing the selected item selects the one that moved into its place. Removing the last item
    // selects the new last one.
    EXPECT_EQ(list.selected(), 1);  // the next item
    list.select(2);
    list.removeSelected();
    EXPECT_EQ(list.selected(), 1);  // the new last item
    // With nothing selected the removal does nothing, and an edit at an index out of range is
    // ignored.
    list.select(-1);
    list.removeSelected();
    list.edit(7, "out of range");
    EXPECT_EQ(list.items(), (Lines{"a", "c"}));
}

}  // namespace
}  // namespace velvane
