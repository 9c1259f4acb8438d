// Addresses handed to programs outside the browser, and the expansion of typed folder paths.
#include <gtest/gtest.h>

#include <map>

#include "AddressTestFixture.h"
#include "navigation/EnvironmentExpander.h"
#include "navigation/ExternalHandOff.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

// handOff() installs the environment lookup again on each call, so entries a test adds to
// environment_, such as BIG, are seen by the next take.
class AddressHandOffTest : public AddressTest {
  protected:
    ExternalHandOff& handOff() {
        ExternalHandOff& h = controller().handOff();
        h.environment = [this](const std::string& name) -> std::optional<std::string> {
            const auto found = environment_.find(name);
            if (found == environment_.end()) return std::nullopt;
            return found->second;
        };
        return h;
    }

    // HOME backs ~ and ${HOME}; DOCS backs %DOCS% and $DOCS.
    std::map<std::string, std::string> environment_{{"HOME", "/home/user"},
                                                    {"DOCS", "/home/user/Documents"}};
};

// Type 1 and an unknown type spawn the other browser with no working folder; type 2 spawns the FTP
// program in its own folder and keeps a URL with a space as one argument. Type 0, an http URL and
// a host not starting with ftp. are not handled. Each spawn is an argument list followed by a
// working folder.
TEST_F(AddressHandOffTest, FtpAddressesGoToTheOtherBrowserOrTheFtpProgram) {
    // With no other browser set, the x-www-browser found through the shell's program lookup is
    // used.
    fake_.shell.addProgram("x-www-browser", "/usr/bin/x-www-browser");
    settings_.ftpExePath = "/opt/ftp/bin/client";
    const struct {
        int type;
        std::string text;
        bool handled;
        std::vector<SpawnCall> spawned;
    } cases[] = {
        {1, "ftp.example.org", true, {{{"/usr/bin/x-www-browser", "ftp://ftp.example.org"}, ""}}},
        {1,
         "ftp://example.org/pub",
         true,
         {{{"/usr/bin/x-www-browser", "ftp://example.org/pub"}, ""}}},
        {2,
         "ftp.example.org",
         true,
         {{{"/opt/ftp/bin/client", "ftp://ftp.example.org"}, "/opt/ftp/bin/"}}},
        {2,
         "ftp://a.example/x y",
         true,
         {{{"/opt/ftp/bin/client", "ftp://a.example/x y"}, "/opt/ftp/bin/"}}},
        // A type this program does not know goes where the default sends it.
        {3, "ftp.example.org", true, {{{"/usr/bin/x-www-browser", "ftp://ftp.example.org"}, ""}}},
        {0, "ftp.example.org", false, {}},
        {1, "http://ftp.example.org/", false, {}},
        {1, "ftpsite.example", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        settings_.ftpOpenType = c.type;
        fake_.shell.clear();
        EXPECT_EQ(handOff().take(c.text), c.handled);
        EXPECT_EQ(fake_.shell.spawned(), c.spawned);
    }
    // A configured other browser replaces the looked-up one.
    settings_.otherBrowser = "/usr/local/bin/mybrowser";
    EXPECT_EQ(handOff().otherBrowserCommand("ftp://x/")[0], "/usr/local/bin/mybrowser");
}

// A failed spawn still counts as handled, so the page does not load the FTP address; the error box
// is expected once for this case and once for an empty program path.
TEST_F(AddressHandOffTest, FtpFailuresAreReported) {
    settings_.ftpOpenType = 2;
    settings_.ftpExePath = "/opt/ftp/client";
    fake_.shell.setSpawnResult(false);
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Open Ftp URL error !");
    EXPECT_TRUE(handOff().take("ftp://a.example/"));
    // With no program set there is nothing to start: said so rather than doing nothing.
    settings_.ftpExePath.clear();
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Open Ftp URL error !");
    EXPECT_TRUE(handOff().take("ftp://a.example/"));
    EXPECT_EQ(fake_.dialogs.pendingAnswers(), 0u);
}

TEST_F(AddressHandOffTest, FoldersOpenInTheFileManager) {
    const struct {
        std::string text;
        std::string opened;  // "" when not handed off
    } cases[] = {
        {"/home/user/Music", "/home/user/Music"},
        {"/home/user/song.ogg", ""},
        {"/home/user/odd.", "/home/user/odd."},
        {"file:///srv/share/", "file:///srv/share/"},
        {"%DOCS%", "/home/user/Documents"},
        {"%DOCS%/report.pdf", ""},
        {"$DOCS/old", "/home/user/Documents/old"},
        {"${HOME}/x", "/home/user/x"},
        {"~/Downloads", "/home/user/Downloads"},
        {"~", "/home/user"},
        {"%UNSET%/x", ""},
        {"./skin", "PROGRAM/skin"},
        {".\\skin\\default", "PROGRAM/skin/default"},
        {"\\\\nas\\public\\films", "smb://nas/public/films"},
        {"http://example.com/dir/", ""},
        {"example", ""},
    };
    const std::string program = paths_.programFolder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fake_.shell.clear();
        // replaceAll puts the real program folder, which ends in a slash, in front of the relative
        // rows.
        const std::string expected = replaceAll(c.opened, "PROGRAM/", program);
        EXPECT_EQ(handOff().take(c.text), !c.opened.empty());
        EXPECT_EQ(fake_.shell.opened(),
                  c.opened.empty() ? std::vector<std::string>{} : std::vector{expected});
    }
    // Off: folders are pages like any other address.
    settings_.openFolderOut = 0;
    fake_.shell.clear();
    EXPECT_FALSE(handOff().take("/home/user/Music"));
    EXPECT_TRUE(fake_.shell.opened().empty());
}

TEST_F(AddressHandOffTest, AnExistingFileWithoutExtensionIsNoFolder) {
    const std::string file = folder_.file("README");
    IniTestFolder::put(file, "text");
    EXPECT_FALSE(handOff().take(file));
    EXPECT_FALSE(handOff().take("file://" + file));
    EXPECT_TRUE(handOff().take(folder_.path()));
    EXPECT_EQ(fake_.shell.opened(), std::vector<std::string>{folder_.path()});
}

// When the file manager fails, take returns false, so the address goes on to the page.
TEST_F(AddressHandOffTest, AFolderTheFileManagerCannotShowGoesToThePage) {
    fake_.shell.setOpenResult(false);
    EXPECT_FALSE(handOff().take("/no/such/folder"));
}

// The download manager is asked about every address first, and take returns its answer; the count
// of two shows it was asked about the .htm as well.
TEST_F(AddressHandOffTest, DownloadManagerComesFirst) {
    std::vector<std::string> taken;
    handOff().downloadManager = [&](const std::string& address) {
        taken.push_back(address);
        return address.ends_with(".zip");
    };
    EXPECT_TRUE(handOff().take("http://example.com/a.zip"));
    EXPECT_FALSE(handOff().take("http://example.com/a.htm"));
    EXPECT_EQ(taken.size(), 2u);
}

// A 10 KiB value goes over the expansion limit, so the path is refused with no file-manager call,
// and expand returns nullopt rather than a cut result.
TEST_F(AddressHandOffTest, HugeExpansionsAreRefusedNotOverflowed) {
    environment_["BIG"] = std::string(10 * 1024, 'b');
    EXPECT_FALSE(handOff().take("%BIG%"));
    EXPECT_FALSE(handOff().take("$BIG/x"));
    EXPECT_TRUE(fake_.shell.opened().empty());
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "%BIG%";
    EXPECT_EQ(EnvironmentExpander::expand(many, 4096, handOff().environment), std::nullopt);
    // The page keeps the text as typed: Go goes on with it.
    calls_.clear();
    // Go then treats the unexpanded text as a word and searches for it.
    controller().go("%BIG%", {});
    EXPECT_EQ(calls_, std::vector<FrameCall>{searched("%BIG%", 1)});
}

// Unknown or unterminated references and a $ before a digit stay as typed, an empty value removes
// its reference, a name ends at a character such as '.', and ~ expands only at the start.
TEST(EnvironmentExpanderTest, ExpandsTheUsualForms) {
    const auto lookup = [](const std::string& name) -> std::optional<std::string> {
        if (name == "A") return "alpha";
        if (name == "EMPTY") return "";
        if (name == "HOME") return "/h";
        return std::nullopt;
    };
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"%A%/x", "alpha/x"}, {"%A%%A%", "alphaalpha"}, {"%%", "%%"},        {"%A", "%A"},
        {"%B%x", "%B%x"},     {"$A/$B", "alpha/$B"},    {"${A}b", "alphab"}, {"${A", "${A"},
        {"$", "$"},           {"a$EMPTY.b", "a.b"},     {"~/d", "/h/d"},     {"x~/d", "x~/d"},
        {"$1", "$1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnvironmentExpander::expand(c.in, 100, lookup), c.out) << c.in;
    // alphaalpha is 10 characters, one over the limit of 9, so the result is nullopt.
    EXPECT_EQ(EnvironmentExpander::expand("%A%%A%", 9, lookup), std::nullopt);
}

}  // namespace
}  // namespace velvane
