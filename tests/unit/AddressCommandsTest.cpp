// Up, home, clipboard, Open, drops and the address bar's own keys.
#include <gtest/gtest.h>

#include "AddressTestFixture.h"
#include "app/settings/IniFile.h"
#include "navigation/AddressFunctions.h"
#include "navigation/OpenDialogModel.h"
#include "navigation/TypedAddressList.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

// Runs a command through the controller's command table and returns only the frame calls that
// command made.
class AddressCommandsTest : public AddressTest {
  protected:
    std::vector<FrameCall> run(int id) {
        // The controller is built before the calls are cleared, so anything recorded while it is
        // made is not returned.
        controller();
        calls_.clear();
        commands_.execute(id);
        return calls_;
    }
};

// Up navigates the active page to its parent. It does nothing at a host root and opens a new page
// instead when `linkInNewWindow` is 1.
TEST_F(AddressCommandsTest, UpGoesToTheParentPage) {
    activeUrl_ = "http://example.com/a/b.htm";
    EXPECT_EQ(run(cmd::Up), std::vector<FrameCall>{navigated("http://example.com/a/")});
    activeUrl_ = "http://example.com/";
    EXPECT_TRUE(run(cmd::Up).empty());
    settings_.linkInNewWindow = 1;
    activeUrl_ = "http://example.com/a/";
    EXPECT_EQ(run(cmd::Up), std::vector<FrameCall>{opened("http://example.com/")});
    // A local folder shows in the file manager.
    activeUrl_ = "file:///home/user/a.htm";
    EXPECT_TRUE(run(cmd::Up).empty());
    EXPECT_EQ(fake_.shell.opened(), std::vector<std::string>{"file:///home/user/"});
    // With no active address, both Up and CurrentRootPage are disabled.
    activeUrl_.reset();
    EXPECT_FALSE(commands_.isEnabled(cmd::Up));
    EXPECT_FALSE(commands_.isEnabled(cmd::CurrentRootPage));
}

TEST_F(AddressCommandsTest, UpDropDownListsEveryParent) {
    activeUrl_ = "http://news.example.com/a/b/c.htm";
    EXPECT_EQ(
        controller().upEntries(),
        (std::vector<std::string>{"http://news.example.com/a/b/", "http://news.example.com/a/",
                                  "http://news.example.com/", "http://www.example.com/"}));
    EXPECT_EQ(run(cmd::UpListBase + 1),
              std::vector<FrameCall>{navigated("http://news.example.com/a/")});
    // Control held turns the chosen entry's navigation into an open.
    hold(true, false, false);
    EXPECT_EQ(run(cmd::UpListBase + 3), std::vector<FrameCall>{opened("http://www.example.com/")});
    // Index 4 is past the four entries, so nothing happens.
    EXPECT_TRUE(run(cmd::UpListBase + 4).empty());

    // Fifteen nested folders, yet the list stops at ten entries.
    std::string deep = "/";
    for (int i = 0; i < 15; ++i) deep += "d" + std::to_string(i) + "/";
    activeUrl_ = deep + "x.htm";
    EXPECT_EQ(controller().upEntries().size(), 10u);
    activeUrl_ = "about:blank";
    EXPECT_TRUE(controller().upEntries().empty());
}

// Both commands always open rather than navigate. At a host root the up page has nothing, while
// the root page still opens with the flag following `activeFileNew`.
TEST_F(AddressCommandsTest, CurrentUpAndRootPagesOpenInNewWindows) {
    activeUrl_ = "http://news.example.com/a/b";
    settings_.activeFileNew = 0;
    EXPECT_EQ(run(cmd::CurrentUpPage),
              std::vector<FrameCall>{opened("http://news.example.com/a/")});
    EXPECT_EQ(run(cmd::CurrentRootPage), std::vector<FrameCall>{opened("http://www.example.com/")});
    activeUrl_ = "http://example.com/";
    settings_.activeFileNew = 1;
    EXPECT_TRUE(run(cmd::CurrentUpPage).empty());
    EXPECT_EQ(run(cmd::CurrentRootPage),
              std::vector<FrameCall>{opened("http://example.com/", true)});
}

// HomePage always opens the empty address with 11. GoHome navigates in place only when
// `homeInNewWindow` is 0 and a page is active. Without an active page it opens as HomePage does.
TEST_F(AddressCommandsTest, HomePageCommands) {
    EXPECT_EQ(run(cmd::HomePage), std::vector<FrameCall>{opened("", true, 11)});
    settings_.homeInNewWindow = 0;
    EXPECT_EQ(run(cmd::GoHome), std::vector<FrameCall>{navigated("http://home.test/")});
    activeUrl_.reset();
    EXPECT_EQ(run(cmd::GoHome), std::vector<FrameCall>{opened("", true, 11)});
    settings_.homeInNewWindow = 1;
    activeUrl_ = "http://a.test/";
    // With `activeFileNew` at 0, the open's second flag turns false.
    settings_.activeFileNew = 0;
    EXPECT_EQ(run(cmd::GoHome), std::vector<FrameCall>{opened("", false, 11)});
}

// Clipboard text is trimmed. Address text opens, plain words are searched with kind 1, and empty
// text does nothing. The script address raises the "Invalid URL !" box, whose single queued answer
// the final check shows was used.
TEST_F(AddressCommandsTest, ClipboardTextOpensOrSearches) {
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Invalid URL !");
    const struct {
        std::string clipboard;
        std::vector<FrameCall> calls;
    } cases[] = {
        {"  http://clip.test/\n", {opened("http://clip.test/", true)}},
        {"clip.test/page", {opened("clip.test/page", true)}},
        {"some words", {searched("some words", 1)}},
        {"", {}},
        {"javascript:alert(1)", {}},
    };
    for (const auto& c : cases) {
        fake_.clipboard.setText(c.clipboard);
        EXPECT_EQ(run(cmd::FromClipboard), c.calls) << c.clipboard;
    }
    EXPECT_EQ(fake_.dialogs.pendingAnswers(), 0u);
}

// `openText` first asks the hook whether a page already shows the address. A true answer means no
// frame call is made.
TEST_F(AddressCommandsTest, OpenTextActivatesAPageAlreadyShowingTheAddress) {
    std::vector<std::string> asked;
    controller().hooks.activatePageShowing = [&](const std::string& url) {
        asked.push_back(url);
        return url == "http://shown.test/";
    };
    calls_.clear();
    controller().openText("http://shown.test/", false);
    controller().openText("http://other.test/", false);
    EXPECT_EQ(calls_, std::vector<FrameCall>{opened("http://other.test/")});
    // With `killDupWin` at 0 the hook is not asked at all, so only the two earlier questions are
    // counted.
    settings_.killDupWin = 0;
    controller().openText("http://shown.test/", false);
    EXPECT_EQ(asked.size(), 2u);
    // With shift held, a word that is no address is searched with kind 4.
    hold(false, true, false);
    controller().openText("word", false);
    EXPECT_EQ(calls_.back(), searched("word", 4));
}

// The dialog lists the typed addresses and its text is navigated. Its two checkboxes are written
// back to the settings. The flags in the call change with `openInNew`, and surrounding spaces are
// trimmed.
TEST_F(AddressCommandsTest, OpenDialogOpensTheTextDirectly) {
    fake_.platformValues.setString(TypedAddressList::kKeyPath, "url1", "http://typed.test/");
    std::vector<std::string> items;
    std::string answer = "example.com";
    bool openInNew = false;
    controller().dialogs.open = [&](OpenDialogModel& model) {
        items = model.items();
        model.text = answer;
        model.openInNew = openInNew;
        model.directOpenFile = false;
        return true;
    };
    EXPECT_EQ(run(cmd::Open),
              (std::vector<FrameCall>{{"navigate", "example.com", 0, false, false, true}}));
    EXPECT_EQ(items, std::vector<std::string>{"http://typed.test/"});
    EXPECT_EQ(settings_.openInNew, 0);
    EXPECT_EQ(settings_.directOpenFile, 0);

    openInNew = true;
    answer = "  /home/user/a.htm ";
    EXPECT_EQ(run(cmd::Open),
              (std::vector<FrameCall>{{"navigate", "/home/user/a.htm", 0, true, true, true}}));
    // A local folder goes to the shell opener and makes no frame call, as do blank text and a mail
    // address.
    answer = "/home/user/folder";
    EXPECT_TRUE(run(cmd::Open).empty());
    EXPECT_EQ(fake_.shell.opened(), std::vector<std::string>{"/home/user/folder"});
    answer = "   ";
    EXPECT_TRUE(run(cmd::Open).empty());
    answer = "mailto:x@example.org";
    EXPECT_TRUE(run(cmd::Open).empty());
}

// `browse` fills the text from the chosen file. It returns true, closing the dialog, only while
// `directOpenFile` is set. An empty choice leaves the text as it was.
TEST_F(AddressCommandsTest, OpenDialogBrowseClosesItWhenDirect) {
    OpenDialogModel model(settings_, fake_.platformValues);
    EXPECT_TRUE(model.browseAtStart());
    fake_.dialogs.answerOpenFiles({"/home/user/page.htm"});
    EXPECT_TRUE(model.browse(fake_.dialogs));
    EXPECT_EQ(model.text, "/home/user/page.htm");
    model.directOpenFile = false;
    fake_.dialogs.answerOpenFiles({"/home/user/other.htm"});
    EXPECT_FALSE(model.browse(fake_.dialogs));
    EXPECT_EQ(model.text, "/home/user/other.htm");
    fake_.dialogs.answerOpenFiles({});
    EXPECT_FALSE(model.browse(fake_.dialogs));
    EXPECT_EQ(model.text, "/home/user/other.htm");
}

// Aliases come from the settings file's `Alias` section, where `A0` names the alias and `U0` its
// address. Of dropped files only the first opens. Shift alone just fills the search box. Control
// searches with kind 1, and control with shift searches with kind 4.
TEST_F(AddressCommandsTest, DropsOpenOrSearchByTheKeysHeld) {
    IniFile(paths_.settingsFile).writeString("Alias", "A0", "wiki");
    IniFile(paths_.settingsFile).writeString("Alias", "U0", "http://wiki.test/");
    const struct {
        bool control, shift;
        std::string text;
        std::vector<std::string> files;
        std::vector<FrameCall> calls;
        std::string searchBox;
    } cases[] = {
        {false, false, "http://drop.test/", {}, {opened("http://drop.test/")}, ""},
        {false, false, "wiki", {}, {opened("http://wiki.test/")}, ""},
        {false, false, "", {"/home/user/a.htm", "/b"}, {opened("/home/user/a.htm")}, ""},
        {false, true, "dropped words", {}, {}, "dropped words"},
        {true, false, "dropped words", {}, {searched("dropped words", 1)}, "dropped words"},
        {true, true, "dropped words", {}, {searched("dropped words", 4)}, "dropped words"},
        {false, false, "javascript:alert(1)", {}, {}, ""},
        {false, false, "mailto:x@example.org", {}, {}, ""},
    };
    controller();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One message-box answer is queued for each script or mail text, which shows the
        // invalid-address box and opens nothing.
        if (AddressFunctions::beginsWithScriptOrMail(c.text))
            fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Invalid URL !");
        hold(c.control, c.shift, false);
        calls_.clear();
        searchText_.clear();
        controller().onDrop(c.text, c.files);
        EXPECT_EQ(calls_, c.calls);
        EXPECT_EQ(searchText_, c.searchBox);
    }
}

// Tab on text equal to the page's address moves focus to the page. Other text returns false unless
// the list is open, when it acts as Go. Escape on half-typed text restores the page address, and
// on unchanged text it moves focus. Without an active page both return false.
TEST_F(AddressCommandsTest, TabAndEscapeInTheEditField) {
    activeUrl_ = "http://page.test/";
    EXPECT_TRUE(controller().onTab("http://page.test/", false));
    EXPECT_EQ(bar_.pageFocusCount, 1);
    EXPECT_FALSE(controller().onTab("http://other.test/", false));
    calls_.clear();
    EXPECT_TRUE(controller().onTab("http://other.test/", true));  // list open: Go
    EXPECT_EQ(calls_, std::vector<FrameCall>{navigated("http://other.test/")});

    activeUrl_ = "http://page.test/";
    EXPECT_TRUE(controller().onEscape("half typed", false));
    EXPECT_EQ(frameView_.address, "http://page.test/");
    EXPECT_TRUE(controller().onEscape("http://page.test/", false));
    EXPECT_EQ(bar_.pageFocusCount, 3);
    activeUrl_ = "about:blank";
    EXPECT_TRUE(controller().onTab("", false));
    activeUrl_.reset();
    EXPECT_FALSE(controller().onEscape("x", false));
    EXPECT_FALSE(controller().onTab("", false));
}

// Typed addresses matching case-insensitively come first, then history addresses not already
// listed.
TEST_F(AddressCommandsTest, CompletionOffersTypedAddressesThenHistory) {
    fake_.platformValues.setString(TypedAddressList::kKeyPath, "url1", "http://www.example.com/");
    fake_.platformValues.setString(TypedAddressList::kKeyPath, "url2", "https://exam.test/");
    std::vector<std::string> asked;
    controller().hooks.historyAddresses = [&asked](const std::string& typed) {
        asked.push_back(typed);
        return std::vector<std::string>{"http://example.org/", "http://www.example.com/"};
    };
    // The history's own matches follow the typed addresses, each address once.
    EXPECT_EQ(controller().completions("Exam"),
              (std::vector<std::string>{"http://www.example.com/", "https://exam.test/",
                                        "http://example.org/"}));
    EXPECT_EQ(asked, std::vector<std::string>{"Exam"});
    // Empty text yields nothing and never asks the history, so its count stays at one.
    EXPECT_TRUE(controller().completions("").empty());
    EXPECT_EQ(asked.size(), 1u);
    controller().hooks.historyAddresses = [](const std::string&) {
        return std::vector<std::string>{};
    };
    EXPECT_TRUE(controller().completions("zzz").empty());
}

// Until the posted delayed start runs, the local prefix is unknown and a 192.168 address is zone
// 2. Afterwards it is zone 1.
TEST_F(AddressCommandsTest, LocalNetworkPrefixArrivesWithTheDelayedStart) {
    controller();
    EXPECT_EQ(controller().addressZone("http://192.168.4.5/x"), 2);
    fake_.scheduler.runPosted();
    EXPECT_EQ(controller().localNetworkPrefix(), "http://192.168.");
    EXPECT_EQ(controller().addressZone("http://192.168.4.5/x"), 1);
    // Work posted for a controller that is gone does nothing.
    controller_.reset();
    controller();
    controller_.reset();
    // The one task left by the second controller still runs and is counted, though its controller
    // is gone.
    EXPECT_EQ(fake_.scheduler.runPosted(), 1);
}

}  // namespace
}  // namespace velvane
