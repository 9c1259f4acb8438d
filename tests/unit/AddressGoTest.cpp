// Enter in the address bar: from typed text and modifier keys to a page, a search or a hand-off.
#include <gtest/gtest.h>

#include "AddressTestFixture.h"
#include "app/settings/IniFile.h"

namespace velvane {
namespace {

// Each test starts with three search engines in the user folder, written before the controller is
// first built: web is the only one flagged C0=1, g puts its text in through %s, and uni through %u
// twice.
class AddressGoTest : public AddressTest {
  protected:
    void SetUp() override {
        writeFile("SearchEngine.ini",
                  "[SearchEngine]\r\nN0=web\r\nS0=http://search.test/?q=%u\r\nC0=1\r\n"
                  "N1=g\r\nS1=http://g.test/?q=%s\r\nN2=uni\r\nS2=http://u.test/%u/%u\r\n");
    }

    // Clearing calls_ first means the returned copy holds only the frame calls made by this one
    // go, so it can be compared to a single expected call.
    std::vector<FrameCall> goAndRecord(const std::string& text, Modifiers keys) {
        calls_.clear();
        controller().go(text, keys);
        return calls_;
    }
    // The front entry is the newest, as the typed-list tests show; an empty list yields an empty
    // string, so the first row can still compare against it.
    std::string newestTyped() {
        const auto& entries = controller().typedAddresses().entries();
        return entries.empty() ? std::string() : entries.front();
    }
};

// With Alt added, Ctrl gives a search in mode 1 and Shift a search in mode 4 instead of a
// completed domain, while Alt alone sends an address to a new window (see the table below).
constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{true, false, false};
constexpr Modifiers kShift{false, true, false};
constexpr Modifiers kCtrlShift{true, true, false};
constexpr Modifiers kCtrlAlt{true, false, true};
constexpr Modifiers kShiftAlt{false, true, true};
constexpr Modifiers kAlt{false, false, true};

TEST_F(AddressGoTest, TypedTextAndKeysDecideWhereItGoes) {
    settings_.ftpOpenType = 0;
    const struct {
        std::string typed;
        Modifiers keys;
        FrameCall expected;
        std::string listForm;  // newest typed address afterwards; "" when a search
    } cases[] = {
        {"example", kNone, searched("example", 1), ""},
        {"example", kCtrl, navigated("http://www.example.com"), "http://www.example.com"},
        {"example", kShift, navigated("http://www.example.net"), "http://www.example.net"},
        {"example", kCtrlShift, navigated("http://www.example.com.cn"),
         "http://www.example.com.cn"},
        {"example", kCtrlAlt, searched("example", 1), ""},
        {"example", kShiftAlt, searched("example", 4), ""},
        {"example.com", kNone, navigated("http://example.com"), "http://example.com"},
        {"localhost", kNone, navigated("http://localhost"), "http://localhost"},
        {"ftp.example.org", kNone, navigated("ftp://ftp.example.org"), "ftp://ftp.example.org"},
        {"user@example.org", kNone, searched("user@example.org", 1), ""},
        {"www.a@example.org", kNone, navigated("http://www.a@example.org"),
         "http://www.a@example.org"},
        {"g some words", kNone, navigated("http://g.test/?q=some%20words"),
         "http://g.test/?q=some%20words"},
        {"  g  a+b  ", kNone, navigated("http://g.test/?q=%20a%2Bb"), "http://g.test/?q=%20a%2Bb"},
        {"uni x", kNone, navigated("http://u.test/x/x"), "http://u.test/x/x"},
        {"g", kNone, searched("g", 1), ""},
        {"nosuchengine two words", kNone, searched("nosuchengine two words", 1), ""},
        {"C:\\temp\\a.htm", kNone, navigated("C:\\temp\\a.htm"), "C:/temp/a.htm"},
        {"res://x/e.htm#http://err.example/", kNone, navigated("http://err.example/"),
         "http://err.example/"},
        {"  http://example.org/x \t", kNone, navigated("http://example.org/x"),
         "http://example.org/x"},
        {"localhost:8080/x", kNone, navigated("localhost:8080/x"), "localhost:8080/x"},
        {"\\\\server\\share\\a.htm", kNone, navigated("\\\\server\\share\\a.htm"),
         "\\\\server\\share\\a.htm"},
        {"/home/user/a.htm", kNone, navigated("/home/user/a.htm"), "/home/user/a.htm"},
        {"example.org", kAlt, navigated("http://example.org", true, true), "http://example.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Read before the go, so that a search row, which leaves the typed list alone, can expect
        // the same newest entry as before.
        const std::string before = newestTyped();
        EXPECT_EQ(goAndRecord(c.typed, c.keys), std::vector<FrameCall>{c.expected});
        EXPECT_EQ(newestTyped(), c.listForm.empty() ? before : c.listForm);
    }
}

TEST_F(AddressGoTest, DomainAffixesComeFromTheSettings) {
    settings_.ctrlEnterPrefix = "https://";
    settings_.ctrlEnterSuffix = ".example.org/";
    EXPECT_EQ(goAndRecord("docs", kCtrl),
              std::vector<FrameCall>{navigated("https://docs.example.org/")});
    EXPECT_EQ(frameView_.address, "https://docs.example.org/");
}

// The alias is stored with blanks yet matches Home; matching is case-sensitive, Ctrl skips aliases
// to complete the domain, and useAlias 0 turns lookup off. The ini is written before the first
// controller() call, which reads it.
TEST_F(AddressGoTest, AliasesMatchExactlyAndOnlyWithoutCtrlOrShift) {
    IniFile(paths_.settingsFile).writeString("Alias", "A0", " Home ");
    IniFile(paths_.settingsFile).writeString("Alias", "U0", "http://home.example/");
    EXPECT_EQ(goAndRecord("Home", kNone),
              std::vector<FrameCall>{navigated("http://home.example/")});
    EXPECT_EQ(frameView_.address, "http://home.example/");
    EXPECT_EQ(goAndRecord("home", kNone), std::vector<FrameCall>{searched("home", 1)});
    EXPECT_EQ(goAndRecord("Home", kCtrl), std::vector<FrameCall>{navigated("http://www.Home.com")});
    settings_.useAlias = 0;
    EXPECT_EQ(goAndRecord("Home", kNone), std::vector<FrameCall>{searched("Home", 1)});
}

// The %s engine g gets the text converted into the chosen code page before percent-encoding, while
// the %u engine uni keeps the typed UTF-8 bytes, so \xC3\xA9 becomes %C3%A9 whatever the setting.
TEST_F(AddressGoTest, KeywordSearchEncodesInTheChosenCodePageOrInUtf8) {
    settings_.systemCodePage = "ISO-8859-1";
    EXPECT_EQ(goAndRecord("g caf\xC3\xA9 \xE4\xB8\xAD", kNone),
              std::vector<FrameCall>{navigated("http://g.test/?q=caf%E9%20%3F")});
    EXPECT_EQ(goAndRecord("uni caf\xC3\xA9", kNone),
              std::vector<FrameCall>{navigated("http://u.test/caf%C3%A9/caf%C3%A9")});
    settings_.systemCodePage = "GBK";
    EXPECT_EQ(goAndRecord("g \xE4\xB8\xAD", kNone),
              std::vector<FrameCall>{navigated("http://g.test/?q=%D6%D0")});
}

// Addresses that differ only in letter case or a trailing slash make one entry, and the form typed
// first is the one kept; the bar's drop-down gets the same list.
TEST_F(AddressGoTest, TypedListKeepsOneFormOfEachAddress) {
    controller().go("http://example.com/", kNone);
    controller().go("HTTP://EXAMPLE.COM", kNone);
    controller().go("http://example.com", kNone);
    controller().go("http://other.example/", kNone);
    EXPECT_EQ(controller().typedAddresses().entries(),
              (std::vector<std::string>{"http://other.example/", "http://example.com/"}));
    EXPECT_EQ(bar_.items, controller().typedAddresses().entries());
}

// With a page open, Enter stays in it unless addressInNewWindow is 1; with no page it opens a new
// window, and Alt forces one. Activation follows activeNewAddress and is recorded only for new
// windows.
TEST_F(AddressGoTest, TargetWindowFollowsTheSettingsAndAlt) {
    const struct {
        bool pageOpen;
        int addressInNewWindow;
        int activeNewAddress;
        Modifiers keys;
        bool newWindow;
        bool activated;
    } cases[] = {
        {true, 0, 1, kNone, false, false}, {false, 0, 1, kNone, true, true},
        {false, 0, 0, kNone, true, false}, {true, 1, 1, kNone, true, true},
        {true, 0, 0, kAlt, true, false},
    };
    for (const auto& c : cases) {
        activeUrl_ = c.pageOpen ? std::optional<std::string>("http://current.test/") : std::nullopt;
        settings_.addressInNewWindow = c.addressInNewWindow;
        settings_.activeNewAddress = c.activeNewAddress;
        const auto calls = goAndRecord("http://target.test/", c.keys);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].newWindow, c.newWindow);
        EXPECT_EQ(calls[0].activate, c.activated);
    }
}

// Navigating moves focus into the page once; about:blank leaves the page-focus count at 1, and
// blank text only focuses the bar again.
TEST_F(AddressGoTest, FocusMovesIntoThePageAfterNavigating) {
    controller().go("http://example.com/", kNone);
    EXPECT_EQ(bar_.focusCount, 1);
    EXPECT_EQ(bar_.pageFocusCount, 1);
    controller().go("about:blank", kNone);
    EXPECT_EQ(bar_.pageFocusCount, 1);
    controller().go("   ", kNone);
    EXPECT_EQ(bar_.focusCount, 2);  // empty text: nothing at all
}

// With no page open, script and mailto addresses make no frame call at all, and a script makes
// none either while addressInNewWindow is 1.
TEST_F(AddressGoTest, ScriptOrMailAddressNeverOpensAWindow) {
    activeUrl_.reset();
    for (const char* text : {"javascript:alert(1)", "vbscript:x", "mailto:a@example.org"})
        EXPECT_TRUE(goAndRecord(text, kNone).empty()) << text;
    settings_.addressInNewWindow = 1;
    activeUrl_ = "http://current.test/";
    EXPECT_TRUE(goAndRecord("javascript:alert(1)", kNone).empty());
    // Typed over a page it runs in that page, as a bookmarklet does.
    settings_.addressInNewWindow = 0;
    EXPECT_EQ(goAndRecord("javascript:alert(1)", kNone),
              std::vector<FrameCall>{navigated("javascript:alert(1)")});
}

TEST_F(AddressGoTest, PickedEntryGoesAsItStands) {
    IniFile(paths_.settingsFile).writeString("Alias", "A0", "example");
    IniFile(paths_.settingsFile).writeString("Alias", "U0", "http://alias.test/");
    calls_.clear();
    controller().goPicked("example");
    controller().goPicked("res://x/e.htm#http://example.com/");
    controller().goPicked(" http://spaced.test/ ");
    EXPECT_EQ(calls_,
              (std::vector<FrameCall>{navigated("example"), navigated("http://example.com/"),
                                      navigated(" http://spaced.test/ ")}));
    EXPECT_TRUE(controller().typedAddresses().entries().empty());
}

// With both search-box hooks cleared, a word opens the checked engine's URL directly (an open call
// with 12). The rewritten engine file takes effect on the next go without rebuilding the
// controller; with no engines the message box is expected, and no pending answers left shows that
// it appeared.
TEST_F(AddressGoTest, WithoutASearchBoxAWordSearchesTheCheckedEngines) {
    controller().hooks.setSearchText = nullptr;
    controller().hooks.runSearch = nullptr;
    EXPECT_EQ(goAndRecord("two words", kNone),
              std::vector<FrameCall>{opened("http://search.test/?q=two%20words")});
    writeFile("SearchEngine.ini", "; no engines left\r\n");
    fake_.dialogs.answerMessageBox(MessageBox::IdOk,
                                   "No search engine, please set search engine first !");
    EXPECT_TRUE(goAndRecord("word", kNone).empty());
    EXPECT_EQ(fake_.dialogs.pendingAnswers(), 0u);
}

// Each input goes through plain Enter, Ctrl+Shift and a pick; the test requires only that the run
// completes, that the 100 KiB address navigates unchanged, and that it stays the oldest typed
// entry.
TEST_F(AddressGoTest, HostileTextDoesNoHarm) {
    const std::string inputs[] = {
        "http://" + std::string(100 * 1024, 'x') + "/",
        std::string(100 * 1024, 'w'),
        "g " + std::string(100 * 1024, '\xE4'),
        std::string("http://a\x01\x02\x1b[31m.test/\x7f"),
        std::string("\xff\xfe\xfd invalid \xc3"),
        std::string("%") + std::string(50 * 1024, 'A') + "%",
    };
    for (const std::string& input : inputs) {
        controller().go(input, kNone);
        controller().go(input, kCtrlShift);
        controller().goPicked(input);
    }
    EXPECT_EQ(calls_.front(), navigated(inputs[0]));
    // Fewer than 24 addresses are added here, so the first one has not been pushed out of the
    // list.
    EXPECT_EQ(controller().typedAddresses().entries().back(), inputs[0]);
}

}  // namespace
}  // namespace velvane
