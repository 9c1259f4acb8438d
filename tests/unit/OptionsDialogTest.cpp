// The options dialog's pages on the fake platform: what OK writes, what Cancel and bad input
// leave alone, and what OK applies at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WindowManagerFixture.h"
#include "app/AutostartEntry.h"
#include "app/GeneralOptionsPage.h"
#include "app/settings/IniFile.h"
#include "engine/DownOptionsPage.h"
#include "fake/FakeOptionsDialog.h"
#include "navigation/AddressOptionsPage.h"
#include "navigation/OtherOptionsPage.h"
#include "pagedata/CollectorOptionsPage.h"
#include "platform/Dialogs.h"
#include "platform/HotKey.h"
#include "ui/CommandIds.h"
#include "ui/MenuItem.h"
#include "windows/MouseOptionsPage.h"
#include "windows/OptionsController.h"
#include "windows/TabStyleOptionsPage.h"
#include "windows/WindowOptionsPage.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

// Drives the options dialog through a FakeOptionsDialog: each test queues answers, runs the
// Options command, then inspects settings_ and the settings file under paths_.
class OptionsDialogTest : public WindowManagerFixture {
  protected:
    // Every queued answer must have been used by a showing of the dialog; a leftover means it was
    // shown fewer times than the test expected. If no test call installed the fake, this call
    // installs it.
    ~OptionsDialogTest() override { EXPECT_EQ(dialog().pendingAnswers(), 0u); }

    // Installs the fake on first use and keeps a raw pointer to it after moving ownership to the
    // controller; the save hook counts how often an OK asks for the settings to be saved.
    FakeOptionsDialog& dialog() {
        if (!dialog_) {
            auto fake = std::make_unique<FakeOptionsDialog>();
            dialog_ = fake.get();
            frame().options().setDialog(std::move(fake));
            frame().options().hooks.requestSettingsSave = [this] { ++saveRequests_; };
        }
        return *dialog_;
    }
    // Queues one answer that edits the page of type Page, then closes with OK, or with Cancel when
    // ok is false; the page found is dereferenced without a check.
    template <typename Page>
    void answer(std::function<void(Page&)> change, bool ok = true) {
        dialog().answer([change, ok](OptionsModel& model) {
            change(*model.find<Page>());
            return ok;
        });
    }
    void cancelNext() {
        dialog().answer([](OptionsModel&) { return false; });
    }
    void openOptions() { frame().onCommand(cmd::Options); }
    // Returns an empty string when the file was not written, so a missing file and an empty one
    // compare alike.
    std::string settingsFile() { return IniTestFolder::get(paths_.settingsFile).value_or(""); }

    FakeOptionsDialog* dialog_ = nullptr;
    int saveRequests_ = 0;
};

// Each change on a page writes its one key, in its section, with the stored form of the value.
TEST_F(OptionsDialogTest, OkWritesExactlyTheChangedKey) {
    struct Case {
        const char* what;
        std::function<void(OptionsModel&)> change;
        const char* written;
    };
    const std::vector<Case> cases{
        {"new windows at the tail",
         [](OptionsModel& m) {
             m.find<WindowOptionsPage>()->setChoiceValue(WindowOptionsPage::kNewSequence, 0);
         },
         "[Settings]\r\nNewSequence=0\r\n"},
        {"an open interval",
         [](OptionsModel& m) {
             // Surrounding spaces are trimmed before the number is stored, giving Interval=5.
             m.find<WindowOptionsPage>()->setText(WindowOptionsPage::kInterval, " 5 ");
         },
         "[Settings]\r\nInterval=5\r\n"},
        {"a tab colour, stored red first",
         [](OptionsModel& m) {
             // #102030 has red 0x10, green 0x20 and blue 0x30; with red in the lowest byte that is
             // 0x302010, which is 3153936.
             m.find<TabStyleOptionsPage>()->setText(TabStyleOptionsPage::kSepColor, "#102030");
         },
         "[TabStyle]\r\nSepColor=3153936\r\n"},
        {"scripts off for new pages",
         [](OptionsModel& m) {
             // Starting from the preset 0x70, clearing this check writes 240, which is 0xF0: the
             // 0x80 bit is added.
             m.find<DownOptionsPage>()->setChecked(DownOptionsPage::kEnableScript, false);
         },
         "[Settings]\r\nDefaultProperty=240\r\n"},
        {"a completion suffix",
         [](OptionsModel& m) {
             m.find<AddressOptionsPage>()->setText(AddressOptionsPage::kCtrlEnterSuffix, ".org");
         },
         "[Domains]\r\nCE2=.org\r\n"},
        {"a blank-area command",
         [](OptionsModel& m) {
             // The command is chosen by value, and the number written is the stored form of
             // cmd::HomePage.
             EXPECT_TRUE(m.find<MouseOptionsPage>()->setChoiceValue(
                 MouseOptionsPage::kLeftDoubleClickBlank, cmd::HomePage));
         },
         "[Settings]\r\nLDbClickTabBlank=32852\r\n"},
        {"a collector switch",
         [](OptionsModel& m) {
             m.find<CollectorOptionsPage>()->setChecked(CollectorOptionsPage::kOutputAutoClean,
                                                        true);
         },
         "[Collector]\r\nOutputAutoClean=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no file and default settings, so the file holds only that case's
        // key.
        fs::remove(paths_.settingsFile);
        settings_ = AppSettings{};
        // Set before each case so that the script case changes known bits.
        settings_.defaultProperty = 0x70;  // images, videos, sounds
        dialog().answer([&c](OptionsModel& model) {
            c.change(model);
            return true;
        });
        openOptions();
        // The key is written under its section header in CRLF lines, and no other key appears.
        EXPECT_EQ(settingsFile(), c.written);
    }
    // One save request per case: each OK that changed something asks once.
    EXPECT_EQ(saveRequests_, static_cast<int>(cases.size()));
}

TEST_F(OptionsDialogTest, CancelAndUnchangedOkWriteNothing) {
    dialog();  // the frame settles its own values first
    const AppSettings before = settings_;
    // The tick is made and then discarded by closing with Cancel.
    answer<WindowOptionsPage>(
        [](WindowOptionsPage& page) { page.setChecked(WindowOptionsPage::kKeepOnePage, true); },
        false);
    openOptions();
    // Second showing, closed with OK after no edits.
    dialog().answer([](OptionsModel&) { return true; });
    openOptions();
    EXPECT_EQ(settings_, before);
    // No file at all, not even an empty section, after either close.
    EXPECT_FALSE(fs::exists(paths_.settingsFile));
    EXPECT_EQ(saveRequests_, 0);
}

// Bad input is refused with a message naming the option, nothing is written, and the dialog
// comes back on the page holding it.
TEST_F(OptionsDialogTest, InvalidInputIsRefusedAndNothingWritten) {
    struct Case {
        std::function<void(OptionsModel&)> change;
        const char* message;
        // The index of the page the dialog must reopen on, the one holding the bad control.
        int page;
    };
    const std::vector<Case> cases{
        {[](OptionsModel& m) {
             m.find<WindowOptionsPage>()->setText(WindowOptionsPage::kInterval, "-5");
         },
         "Open Interval(s): please enter a whole number from 0 to 3600.", 1},
        {[](OptionsModel& m) {
             m.find<WindowOptionsPage>()->setText(WindowOptionsPage::kMaxWins, "12abc");
         },
         "Open Max Once: please enter a whole number", 1},
        {[](OptionsModel& m) {
             m.find<TabStyleOptionsPage>()->setText(TabStyleOptionsPage::kUnSelColor, "#GGHHII");
         },
         "\"#GGHHII\" is not a colour", 3},
        {[](OptionsModel& m) {
             m.find<AddressOptionsPage>()->setText(AddressOptionsPage::kFtpExePath,
                                                   std::string(10000, 'x'));
         },
         "FTP Program: the text is too long (at most 1023 characters).", 7},
        {[](OptionsModel& m) {
             m.find<OtherOptionsPage>()->setText(OtherOptionsPage::kHomePage,
                                                 "http://a.test/\r\nx=1");
         },
         "Home Page: the text must fit on one line.", 9},
        {[](OptionsModel& m) {
             m.find<CollectorOptionsPage>()->setText(CollectorOptionsPage::kCollectorTrans, "4");
         },
         "from 5 to 255", 6},
    };
    dialog();  // the frame settles its own values first
    for (const Case& c : cases) {
        const AppSettings before = settings_;
        dialog().answer([&c](OptionsModel& model) {
            // A valid change beside the bad one is not written either.
            model.find<WindowOptionsPage>()->setChecked(WindowOptionsPage::kFilteBlank, true);
            c.change(model);
            return true;
        });
        // The dialog reopens after the refusal; this second answer cancels it so the command
        // returns.
        cancelNext();
        // The fake message box answers OK to the message carrying this text.
        fake_.dialogs.answerMessageBox(MessageBox::IdOk, c.message);
        const int shownBefore = dialog().shown();
        openOptions();
        // Two showings per command: the refused OK and the reopened, cancelled one.
        EXPECT_EQ(dialog().shown(), shownBefore + 2);
        EXPECT_EQ(dialog().pagesShown().back(), c.page) << c.message;
        // The refusal also keeps the valid FilteBlank change out of the settings.
        EXPECT_EQ(settings_, before);
        EXPECT_FALSE(fs::exists(paths_.settingsFile));
    }
}

TEST_F(OptionsDialogTest, AHandEditedValueSurvivesAnUnrelatedChange) {
    // -3 is outside the 0 to 3600 range the page accepts, yet the page shows it unchanged and OK
    // leaves it alone because the field was not edited.
    settings_.interval = -3;
    // Also set by hand; it must not reach the file, since its page is not edited.
    settings_.unSelColor = 0x123456;
    answer<WindowOptionsPage>([](WindowOptionsPage& page) {
        EXPECT_EQ(page.text(WindowOptionsPage::kInterval), "-3");
        page.setChecked(WindowOptionsPage::kForbidMainTitle, true);
    });
    openOptions();
    EXPECT_EQ(settings_.interval, -3);
    // Only the edited key is written, and neither hand-set value is.
    EXPECT_EQ(settingsFile(), "[Settings]\r\nForbidMainTitle=1\r\n");
}

TEST_F(OptionsDialogTest, DefaultColourSchemeResetsTheFourColours) {
    // 0x0000FF holds red in the lowest byte, so the page shows it as #FF0000.
    settings_.unSelColor = 0x0000FF;
    settings_.selFontColor = 0x00FF00;
    answer<TabStyleOptionsPage>([](TabStyleOptionsPage& page) {
        EXPECT_EQ(page.text(TabStyleOptionsPage::kUnSelColor), "#FF0000");
        EXPECT_TRUE(page.press(TabStyleOptionsPage::kDefaultColours));
    });
    openOptions();
    // -1 is the value the button gives each colour it resets.
    EXPECT_EQ(settings_.unSelColor, -1);
    EXPECT_EQ(settings_.selFontColor, -1);
    // Only the two colours set above appear; the button's other two resets leave the file
    // unchanged.
    EXPECT_EQ(settingsFile(), "[TabStyle]\r\nUnSelColor=-1\r\nSelFontColor=-1\r\n");
}

TEST_F(OptionsDialogTest, OkAppliesAtOnce) {
    bool trayShown = false;
    // Records the tray state the controller reports when OK is applied.
    frame().options().hooks.trayIconChanged = [&trayShown](bool shown) { trayShown = shown; };
    dialog().answer([](OptionsModel& model) {
        model.find<WindowOptionsPage>()->setChoiceValue(WindowOptionsPage::kNewWindow, 2);
        model.find<GeneralOptionsPage>()->setChecked(GeneralOptionsPage::kShowTrayIcon, true);
        model.find<OtherOptionsPage>()->setText(OtherOptionsPage::kHomePage, "http://home.test/");
        return true;
    });
    openOptions();
    EXPECT_TRUE(trayShown);
    // The New submenu's default item follows NewWindow (position 2, Home Page) without a restart.
    const MenuItem* bold = nullptr;
    // Scans the third menu level, where the New submenu's entries sit; if several entries are
    // bold, the last one found is kept.
    for (const MenuItem& top : frame().mainMenu())
        for (const MenuItem& item : top.children)
            for (const MenuItem& entry : item.children)
                if (entry.bold) bold = &entry;
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->id, cmd::HomePage);
    // Both the frame and its chrome hold the new home page straight after OK.
    EXPECT_EQ(frame().homePage(), "http://home.test/");
    EXPECT_EQ(frame().chrome().rememberedHomePage(), "http://home.test/");
}

TEST_F(OptionsDialogTest, HotKeyUpdateShowsWhatWasRegistered) {
    std::vector<std::pair<int, int>> asked;
    // Stands in for registration: any key but H is stored in settings_, while H leaves the old key
    // in place.
    frame().options().hooks.updateHotKey = [this, &asked](int modifiers, int key) {
        asked.emplace_back(modifiers, key);
        if (key != 'H') {  // H is held by another program: the old key stays
            settings_.showHideModifiers = modifiers;
            settings_.showHideKey = key;
        }
    };
    answer<GeneralOptionsPage>([](GeneralOptionsPage& page) {
        using P = GeneralOptionsPage;
        EXPECT_TRUE(page.checked(P::kHotKeyControl));
        EXPECT_EQ(page.choiceValue(P::kHotKeyKey), 192);
        page.setChecked(P::kHotKeyControl, false);
        page.setChecked(P::kHotKeyAlt, true);
        page.setChoiceValue(P::kHotKeyKey, 'H');
        // Update takes effect at once; because H was refused, the page reloads the stored key:
        // Control checked, Alt cleared, key 192.
        EXPECT_TRUE(page.press(P::kHotKeyUpdate));
        EXPECT_TRUE(page.checked(P::kHotKeyControl));
        EXPECT_FALSE(page.checked(P::kHotKeyAlt));
        EXPECT_EQ(page.choiceValue(P::kHotKeyKey), 192);
        // Control is checked again after the reload, so adding Shift asks for Control plus Shift.
        page.setChecked(P::kHotKeyShift, true);
        page.setChoiceValue(P::kHotKeyKey, 0x78);  // F9
        page.press(P::kHotKeyUpdate);
        EXPECT_EQ(page.choiceValue(P::kHotKeyKey), 0x78);
    });
    openOptions();
    const int ctrlShift = HotKeyModifier::Control | HotKeyModifier::Shift;
    // One request per Update press, in order.
    EXPECT_EQ(asked,
              (std::vector<std::pair<int, int>>{{HotKeyModifier::Alt, 'H'}, {ctrlShift, 0x78}}));
    // Update wrote the keys itself; OK does not write them again.
    EXPECT_FALSE(fs::exists(paths_.settingsFile));
}

TEST_F(OptionsDialogTest, StartWithTheDesktopSwitchesTheAutostartEntry) {
    // The entry lives inside the test folder; the program path contains a space to exercise
    // quoting.
    const std::string file = folder_.path() + "/config/autostart/velvane.desktop";
    // With an autostart entry on the controller, the General page shows this entry's state and
    // switches it.
    frame().options().autostart.emplace(file, "/opt/velvane dir/velvane");
    answer<GeneralOptionsPage>([](GeneralOptionsPage& page) {
        EXPECT_FALSE(page.checked(GeneralOptionsPage::kAutostart));
        page.setChecked(GeneralOptionsPage::kAutostart, true);
    });
    openOptions();
    ASSERT_TRUE(fs::exists(file));
    // The path with a space is quoted, so it stays one argument.
    EXPECT_NE(IniTestFolder::get(file)->find("Exec=\"/opt/velvane dir/velvane\"\n"),
              std::string::npos);

    // The page reads the entry back as it is, also after the desktop switched it off.
    answer<GeneralOptionsPage>([](GeneralOptionsPage& page) {
        EXPECT_TRUE(page.checked(GeneralOptionsPage::kAutostart));
        page.setChecked(GeneralOptionsPage::kAutostart, false);
    });
    openOptions();
    // Unchecking removes the entry file.
    EXPECT_FALSE(fs::exists(file));
}

TEST(AutostartEntryTest, StateIsReadFromTheFile) {
    const std::string folder = testing::TempDir() + "velvane-autostart";
    // Starts from an absent folder, so enabled() first finds no file.
    fs::remove_all(folder);
    const AutostartEntry entry(folder + "/velvane.desktop", "/usr/bin/velvane");
    EXPECT_FALSE(entry.enabled());
    // set(true) succeeds although the folder was removed, so it creates the folder as well as the
    // file.
    ASSERT_TRUE(entry.set(true));
    EXPECT_TRUE(entry.enabled());
    struct Case {
        const char* text;
        bool enabled;
    };
    // Hidden=true, X-GNOME-Autostart-enabled=false, a missing Exec line or a group other than
    // Desktop Entry each read as off; CRLF line ends still read as on.
    for (const Case& c : std::vector<Case>{
             {"[Desktop Entry]\nExec=velvane\nHidden=true\n", false},
             {"[Desktop Entry]\nExec=velvane\nX-GNOME-Autostart-enabled=false\n", false},
             {"[Desktop Entry]\nName=velvane\n", false},
             {"[Other]\nExec=velvane\n", false},
             {"[Desktop Entry]\r\nExec=velvane\r\n", true},
         }) {
        // Overwrites the file behind the entry's back, so enabled() must reread the file on each
        // call.
        IniTestFolder::put(entry.file(), c.text);
        EXPECT_EQ(entry.enabled(), c.enabled) << c.text;
    }
    ASSERT_TRUE(entry.set(false));
    EXPECT_FALSE(fs::exists(entry.file()));
    // Switching off again when no file exists still reports success.
    EXPECT_TRUE(entry.set(false));  // already off
    fs::remove_all(folder);
}

TEST(AutostartEntryTest, ExecKeepsOddPathsOneArgument) {
    EXPECT_EQ(AutostartEntry::execValue("/a b/velvane"), "\"/a b/velvane\"");
    // Inside the quotes, a double quote, dollar sign and backtick each get two backslashes in
    // front, and % is doubled to %%.
    EXPECT_EQ(AutostartEntry::execValue("/x\"$`/v%u"), "\"/x\\\\\"\\\\$\\\\`/v%%u\"");
    // A newline in the program path would put a line such as Hidden=true into the entry, and set
    // refuses it.
    EXPECT_FALSE(AutostartEntry("/tmp/unused.desktop", "/bin/x\nHidden=true").set(true));
}

}  // namespace
}  // namespace velvane
