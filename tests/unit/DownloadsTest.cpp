// The browser's own downloads: safe file names, the ".part" file while a download runs, and
// what is left on disk when it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "IniTestFolder.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "tools/CDownloads.h"
#include "tools/DownloadFileName.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

// Every result is a bare name. Path parts, leading dots, control characters and trailing dots and
// spaces are dropped. A suggestion that leaves nothing, or an empty one, falls back to the URL's
// last path segment, percent-decoded and without query or fragment. When that is empty too, the
// name is "download".
TEST(DownloadFileNameTest, HostileNamesStayInsideTheFolder) {
    struct Case {
        const char* suggested;
        const char* url;
        const char* expected;
    };
    const Case cases[] = {
        {"report.pdf", "http://h/x", "report.pdf"},
        {"../../.bashrc", "http://h/x", "bashrc"},
        {"..", "http://h/files/data.bin", "data.bin"},
        {"/etc/passwd", "http://h/x", "passwd"},
        {"C:\\Windows\\evil.exe", "http://h/x", "evil.exe"},
        {".hidden", "http://h/x", "hidden"},
        {"a\nb\x01"
         "c.txt",
         "http://h/x", "abc.txt"},
        {"name. . .", "http://h/x", "name"},
        {"", "http://h/dir/My%20File.zip?x=1#top", "My File.zip"},
        {"", "http://h/dir/..%2F..%2Fescape.sh", "escape.sh"},
        {"", "http://h/", "download"},
        {"...", "http://h", "download"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(safeDownloadName(c.suggested, c.url), c.expected) << c.suggested << " " << c.url;
}

TEST(DownloadFileNameTest, LongNamesKeepTheirExtensionAndWholeCharacters) {
    // 150 + 100 + 4 = 254 bytes against the 200-byte bound, so at least 54 bytes must come off the
    // stem while ".tar" stays at the end.
    const std::string name =
        safeDownloadName(std::string(150, 'a') + std::string(100, '\xC3') + ".tar", "");
    EXPECT_LE(name.size(), 200u);
    EXPECT_EQ(name.substr(name.size() - 4), ".tar");
    // Continuation bytes that are no UTF-8 must not cut the whole stem away and leave a dot first.
    const std::string notUtf8 = safeDownloadName(std::string(250, '\xB7') + ".\xB7\xB7", "");
    EXPECT_EQ(notUtf8.size(), 200u);
    EXPECT_NE(notUtf8.front(), '.');
    // The 250 leading spaces are stripped before the cut, so the result begins with the first byte
    // after them.
    EXPECT_EQ(
        safeDownloadName(std::string(250, ' ') + std::string(250, '\xB7') + ".x", "").substr(0, 1),
        "\xB7");
}

// A candidate counts as taken when its own path or its ".part" path is in the set. Numbering
// resumes from a trailing " (n)" with n at least 1, and otherwise appends " (1)".
TEST(DownloadFileNameTest, TakenNamesGetTheNextNumber) {
    const std::set<std::string> taken = {"/d/a.zip",       "/d/a (1).zip.part", "/d/README",
                                         "/d/r (3).pdf",   "/d/x (0).txt",      "/d/y ().txt",
                                         "/d/z (1)(2).txt"};
    // Stands in for the disk, so these cases need no files.
    const auto isTaken = [&](const std::string& path) { return taken.count(path) > 0; };
    // "a (1).zip" is taken through its ".part" file, so "a.zip" goes on to 2. "(0)", "()" and
    // "(1)(2)" do not read as a number of that form, so " (1)" is added after them.
    const std::pair<const char*, const char*> cases[] = {
        {"a.zip", "/d/a (2).zip"},
        {"README", "/d/README (1)"},
        {"b.zip", "/d/b.zip"},
        {"a (1).zip", "/d/a (2).zip"},  // its own number counts on, never "a (1) (1).zip"
        {"r (3).pdf", "/d/r (4).pdf"},
        {"x (0).txt", "/d/x (0) (1).txt"},  // no number of ours
        {"y ().txt", "/d/y () (1).txt"},
        {"z (1)(2).txt", "/d/z (1)(2) (1).txt"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(uniqueDownloadPath("/d/", name, isTaken), expected) << name;
}

// Members are built in declaration order, so platform_ and frame_ exist before services_, and
// services_ and settings_ exist before downloads_ is constructed from them.
class DownloadsTest : public ::testing::Test {
  protected:
    DownloadsTest() : services_(platform_.services(frame_)), downloads_(services_, settings_) {
        // Set only after downloads_ is built, yet the tests find their files in this folder.
        settings_.downloadFolder = folder_.path() + "/";
    }
    bool exists(const std::string& name) const { return fs::exists(folder_.file(name)); }

    IniTestFolder folder_;
    FakePlatform platform_;
    FakeFrameView frame_;
    PlatformServices services_;
    AppSettings settings_;
    CDownloads downloads_;
};

// The ".part" name is chosen at begin ("a (1)", since a.zip exists). At finish the name is checked
// again: "a (1).zip" was taken meanwhile, so the data lands in "a (2).zip" and both older files
// stay as they were.
TEST_F(DownloadsTest, TheFileAppearsUnderItsNameOnlyWhenComplete) {
    IniTestFolder::put(folder_.file("a.zip"), "older");
    const auto id = downloads_.begin("http://h/a.zip", "a.zip");
    ASSERT_TRUE(id);
    EXPECT_TRUE(exists("a (1).zip.part"));
    EXPECT_FALSE(exists("a (1).zip"));
    // The name is taken meanwhile: the file comes in under the next number.
    IniTestFolder::put(folder_.file("a (1).zip"), "someone else's");
    IniTestFolder::put(folder_.file("a (1).zip.part"), "data");
    downloads_.finished(*id);
    EXPECT_EQ(IniTestFolder::get(folder_.file("a (2).zip")), "data");
    EXPECT_EQ(IniTestFolder::get(folder_.file("a (1).zip")), "someone else's");
    EXPECT_EQ(IniTestFolder::get(folder_.file("a.zip")), "older");
    EXPECT_FALSE(exists("a (1).zip.part"));
    EXPECT_EQ(downloads_.list().find(*id)->state, DownloadState::Finished);
    EXPECT_EQ(downloads_.runningCount(), 0);
}

// The cancel hook fires once. The later failure report for the cancelled id keeps it Cancelled and
// fires nothing more. Both ".part" files are removed, so the folder ends empty.
TEST_F(DownloadsTest, CancelledAndFailedDownloadsLeaveNoFile) {
    int cancelled = 0;
    downloads_.hooks.cancel = [&](int) { ++cancelled; };
    const auto first = downloads_.begin("http://h/one.bin", "one.bin");
    const auto second = downloads_.begin("http://h/two.bin", "two.bin");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(downloads_.runningCount(), 2);
    downloads_.cancel(*first);
    downloads_.failed(*second, false);
    // The engine's late report of the cancel changes nothing.
    downloads_.failed(*first, true);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(fs::is_empty(folder_.path()));
    EXPECT_EQ(downloads_.list().find(*first)->state, DownloadState::Cancelled);
    EXPECT_EQ(downloads_.list().find(*second)->state, DownloadState::Failed);
    // Nothing but a finished download is opened, and only on request.
    EXPECT_FALSE(downloads_.open(*first));
    EXPECT_TRUE(platform_.shell.opened().empty());
}

// With askDownloadFolder on, declining the save dialog makes begin return no id. An answer sets
// both folder and name, and the ".part" file is put beside the chosen path.
TEST_F(DownloadsTest, SaveAsChoosesTheFolderAndDecliningCancels) {
    settings_.askDownloadFolder = 1;
    platform_.dialogs.answerSaveFile(std::nullopt);
    EXPECT_FALSE(downloads_.begin("http://h/x.iso", "x.iso"));
    fs::create_directory(folder_.file("sub"));
    platform_.dialogs.answerSaveFile(folder_.file("sub") + "/renamed.iso");
    const auto id = downloads_.begin("http://h/x.iso", "x.iso");
    ASSERT_TRUE(id);
    EXPECT_TRUE(exists("sub/renamed.iso.part"));
}

// Only downloads whose total is known (not -1) feed the percentage, while the count includes them
// all. (50 + 250) / (100 + 300) = 75% over 3. Once b fails, 50 / 100 = 50% over 2.
TEST_F(DownloadsTest, StatusProgressCoversTheRunningDownloadsOfKnownSize) {
    const auto a = downloads_.begin("http://h/a", "a");
    const auto b = downloads_.begin("http://h/b", "b");
    const auto c = downloads_.begin("http://h/c", "c");
    downloads_.progress(*a, 50, 100);
    downloads_.progress(*b, 250, 300);
    downloads_.progress(*c, 999, -1);
    EXPECT_EQ(downloads_.statusProgress(), (DownloadSummary{3, 75}));
    downloads_.failed(*b, false);
    EXPECT_EQ(downloads_.statusProgress(), (DownloadSummary{2, 50}));
}

// Destroying a CDownloads while a download runs deletes that download's ".part" file.
TEST_F(DownloadsTest, EndingTheProgramRemovesTheUnfinishedFiles) {
    {
        CDownloads running(services_, settings_);
        ASSERT_TRUE(running.begin("http://h/big.iso", "big.iso"));
        EXPECT_TRUE(exists("big.iso.part"));
    }
    EXPECT_FALSE(exists("big.iso.part"));
}

}  // namespace
}  // namespace velvane
