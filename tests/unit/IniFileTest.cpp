/*
 * Tests IniFile: a table of small cases checks how it reads, writes and removes sections and keys,
 * and each case runs in its own folder. Later tests feed it hostile input: random bytes with a 1
 * MB line, paths that cannot be written or are not regular files, a simulated full disk, edits
 * made from outside, and several threads writing at once. Reads pass through IniCache, and a test
 * clears the cache when the next read has to come from disk. Failed writes return false and leave
 * the existing file as it was.
 */
#include "app/settings/IniFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include "IniTestFolder.h"

namespace velvane {
namespace {

// Joins with commas and puts none before the first value, so an empty list gives "".
std::string joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += (text.empty() ? "" : ",") + value;
    return text;
}

struct IniCase {
    const char* name;
    const char* before;  // file content; nullptr: no file
    // Runs against the case's IniFile and returns text that is compared with expectedResult.
    std::function<std::string(const IniFile&)> act;
    const char* expectedResult;
    const char* expectedFile;  // nullptr: not checked
};

TEST(IniFileTest, Conventions) {
    using S = std::string;
    const IniCase cases[] = {
        {"key names ignore case", "[Settings]\r\n",
         [](const IniFile& f) {
             f.writeInt("Settings", "Height", 480);
             // The lowercase section and key still find Height, while the file keeps the casing it
             // was written with.
             return std::to_string(f.readInt("settings", "height", 0));
         },
         "480", "[Settings]\r\nHeight=480\r\n"},
        {"minus one", "[S]\nColor=-1\n",
         [](const IniFile& f) { return std::to_string(f.readInt("S", "Color", 5)); }, "-1",
         nullptr},
        {"digits then text", "[S]\nk=12abc\n",
         [](const IniFile& f) { return std::to_string(f.readInt("S", "k", 5)); }, "12", nullptr},
        {"text is zero", "[S]\nk=abc\n",
         [](const IniFile& f) { return std::to_string(f.readInt("S", "k", 5)); }, "0", nullptr},
        {"empty value is default", "[S]\nk=\n",
         [](const IniFile& f) { return std::to_string(f.readInt("S", "k", 5)); }, "5", nullptr},
        {"huge number clamps", "[S]\nk=99999999999999999999\n",
         [](const IniFile& f) { return std::to_string(f.readInt("S", "k", 5)); }, "2147483647",
         nullptr},
        {"missing file", nullptr,
         [](const IniFile& f) {
             // With no file, both reads give their defaults, so the result is "5" followed by
             // "dflt".
             return std::to_string(f.readInt("S", "k", 5)) + f.readString("S", "t", "dflt");
         },
         "5dflt", nullptr},
        {"missing section and key", "[S]\nk=1\n",
         [](const IniFile& f) {
             // Section T is absent, so the first read gives 5; S has no key j, so the second gives
             // 6; together "56".
             return std::to_string(f.readInt("T", "k", 5)) + std::to_string(f.readInt("S", "j", 6));
         },
         "56", nullptr},
        {"in-place replacement keeps every other line",
         "; top\n[A]\nx=1\n; note\ny=2\n\n[B]\ny=3\n",
         [](const IniFile& f) {
             // "a" and "Y" match [A] and y=2 regardless of case; only that line changes, and the
             // rewrite turns every line ending into CR LF.
             f.writeString("a", "Y", "5");
             return f.readString("A", "y") + f.readString("B", "y");
         },
         "53", "; top\r\n[A]\r\nx=1\r\n; note\r\ny=5\r\n\r\n[B]\r\ny=3\r\n"},
        {"new key joins its section, new section goes last", "[A]\r\nx=1\r\n\r\n[B]\r\n",
         [](const IniFile& f) {
             // z goes after the last key of [A], before the blank line; [C] is appended at the end
             // after a blank line.
             f.writeString("A", "z", "2");
             f.writeString("C", "k", "v");
             return S{};
         },
         "", "[A]\r\nx=1\r\nz=2\r\n\r\n[B]\r\n\r\n[C]\r\nk=v\r\n"},
        {"section removal takes every copy", "[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n",
         [](const IniFile& f) {
             // Removes both [A] and [a], so the z key from the second copy is gone too.
             f.removeSection("A");
             return f.readString("A", "z", "gone");
         },
         "gone", "[B]\r\ny=2\r\n"},
        {"key removal", "[A]\nx=1\ny=2\n",
         [](const IniFile& f) {
             // "X" matches the key x regardless of case.
             f.removeKey("A", "X");
             return f.readString("A", "x", "gone");
         },
         "gone", "[A]\r\ny=2\r\n"},
        {"removing what is not there writes nothing", nullptr,
         [](const IniFile& f) {
             f.removeKey("A", "x");
             f.removeSection("B");
             // get returns nullopt when no file exists, which shows that removing absent entries
             // created nothing.
             return S(IniTestFolder::get(f.path()) ? "file" : "no file");
         },
         "no file", nullptr},
        {"numbered list ends at the first missing key", "[L]\nurl0=a\nurl1=b\nurl3=d\n",
         [](const IniFile& f) { return joined(f.readNumberedList("L", "url", 0)); }, "a,b",
         nullptr},
        {"numbered list ends at the first empty value", "[L]\npop1=a\npop2=\npop3=c\n",
         [](const IniFile& f) { return joined(f.readNumberedList("L", "pop", 1)); }, "a", nullptr},
        {"numbered list may end at zero", "[L]\nband0=5\nband1=0\nband2=7\n",
         [](const IniFile& f) {
             // With MissingEmptyOrZero, band1=0 ends the list, so only 5 remains.
             return joined(f.readNumberedList("L", "band", 0, ListEnd::MissingEmptyOrZero));
         },
         "5", nullptr},
        {"replace section keeps its place and drops old keys", "[V]\nold=1\n[W]\nk=1\n",
         [](const IniFile& f) {
             // Matches [V] regardless of case; the rewritten header takes the given spelling "v",
             // stays before [W], and the old key is dropped.
             f.replaceSection("v", {{"url0", "a"}, {"url1", "b"}});
             return joined(f.readNumberedList("V", "url", 0)) + f.readString("V", "old", "-");
         },
         "a,b-", "[v]\r\nurl0=a\r\nurl1=b\r\n\r\n[W]\r\nk=1\r\n"},
        {"a line break cannot start a new key", "[S]\n",
         [](const IniFile& f) {
             // CR and LF are dropped from the value, so it stays on one line and no [Evil] section
             // appears.
             f.writeString("S", "t", "a\r\n[Evil]\r\nx=1");
             return f.readString("S", "t") + "|" + std::to_string(f.hasSection("Evil"));
         },
         "a[Evil]x=1|0", "[S]\r\nt=a[Evil]x=1\r\n"},
        {"outer blanks and quotes survive a round trip", nullptr,
         [](const IniFile& f) {
             // Outer blanks and a value wrapped in quotes both come back exactly as written.
             f.writeString("S", "a", "  x ");
             f.writeString("S", "b", "\"q\"");
             return "<" + f.readString("S", "a") + "><" + f.readString("S", "b") + ">";
         },
         "<  x ><\"q\">", nullptr},
        {"hand-written spacing and quotes", "[S]\n  k = value \nq=\"quoted\"\n",
         [](const IniFile& f) { return f.readString("S", "K") + "|" + f.readString("S", "q"); },
         "value|quoted", nullptr},
        {"malformed lines and keys before any section are skipped",
         "orphan=1\n[S\nnoequals\n=novalue\n[S]\nk=1\n",
         [](const IniFile& f) {
             // orphan=1 comes before any section and is not found under an empty section name;
             // only k=1 counts in [S], giving "1,-,1".
             return joined({f.readString("S", "k"), f.readString("", "orphan", "-"),
                            std::to_string(f.readSection("S").size())});
         },
         "1,-,1", nullptr},
        {"whole section in order, section names once", "[B]\nz=1\na=2\n[A]\nk=v\n[b]\nm=3\n",
         [](const IniFile& f) {
             std::string text;
             // readSection("b") joins [B] and [b] in file order; sectionNames lists B and A once
             // each, in the spelling first seen.
             for (const IniEntry& e : f.readSection("b")) text += e.key + "=" + e.value + ";";
             return text + joined(f.sectionNames());
         },
         "z=1;a=2;m=3;B,A", nullptr},
        {"unstorable names are refused", "[S]\n",
         [](const IniFile& f) {
             // A key with '=', a section with ']' and an empty key are each refused with false,
             // and the file keeps its LF-only content because nothing was written.
             return std::to_string(f.writeString("S", "a=b", "1")) +
                    std::to_string(f.writeString("x]y", "k", "1")) +
                    std::to_string(f.writeString("S", "", "1"));
         },
         "000", "[S]\n"},
        {"string cut never splits a UTF-8 sequence", "[S]\nk=ab\xC3\xA9\xC3\xA9\n",
         [](const IniFile& f) { return f.readString("S", "k", "", 3); }, "ab", nullptr},
    };

    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case; its constructor clears the cache so no case sees another's
        // parsed file.
        IniTestFolder folder;
        const std::string path = folder.file("test.ini");
        // A null before means the case starts with no file.
        if (c.before) IniTestFolder::put(path, c.before);
        const IniFile file(path);
        EXPECT_EQ(c.act(file), c.expectedResult);
        if (c.expectedFile) {
            // value_or makes a missing file fail with readable text rather than throw.
            EXPECT_EQ(IniTestFolder::get(path).value_or("<none>"), c.expectedFile);
        }
    }
}

TEST(IniFileTest, RandomBytesAndHugeLinesReadSafely) {
    IniTestFolder folder;
    const std::string path = folder.file("garbage.ini");
    std::mt19937 random(1234);
    std::string garbage(200000, '\0');
    // A fixed seed keeps the garbage the same on every run.
    for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
    // A 1 MB value on one line, then a normal key after it.
    garbage += "\n[Big]\nhuge=" + std::string(1 << 20, 'x') + "\nafter=7\n";
    IniTestFolder::put(path, garbage);

    const IniFile file(path);
    EXPECT_EQ(file.readInt("NoSuchSection", "k", 42), 42);
    // readString stops at kDefaultMaxLength, while find returns the whole 1 MB value.
    EXPECT_EQ(file.readString("Big", "huge").size(), IniFile::kDefaultMaxLength);
    EXPECT_EQ(file.find("Big", "huge")->size(), std::size_t{1} << 20);
    EXPECT_EQ(file.readInt("Big", "after", 0), 7);
    // Called only to show it returns on such content; the result is not checked.
    file.sectionNames();

    // Writing into such a file keeps the rest of it.
    ASSERT_TRUE(file.writeInt("Big", "after", 8));
    // Clearing the cache makes the next read parse the file from disk, so 8 proves the value
    // reached the file.
    IniCache::instance().clear();
    EXPECT_EQ(file.readInt("Big", "after", 0), 8);
    // The 1 MB line survived the rewrite.
    EXPECT_EQ(file.find("Big", "huge")->size(), std::size_t{1} << 20);
}

TEST(IniFileTest, UnwritableFolderGivesDefaultsAndFalse) {
    IniTestFolder folder;
    IniTestFolder::put(folder.file("plain"), "not a folder");
    // A path whose parent folder does not exist, and one whose parent is a regular file.
    std::vector<std::string> paths = {folder.file("missing/test.ini"),
                                      folder.file("plain/test.ini")};
    if (::geteuid() != 0) {  // permission bits do not stop root
        std::filesystem::create_directory(folder.file("locked"));
        // Read and execute for the owner only, with no write permission.
        std::filesystem::permissions(folder.file("locked"), std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::owner_exec);
        paths.push_back(folder.file("locked/test.ini"));
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const IniFile file(path);
        EXPECT_FALSE(file.writeInt("S", "k", 1));
        EXPECT_FALSE(file.replaceSection("S", {{"a", "b"}}));
        // Reads on each of these paths fall back to the default.
        EXPECT_EQ(file.readInt("S", "k", 9), 9);
    }
}

TEST(IniFileTest, WhatIsNotAFileInAFilesPlaceIsLeftAlone) {
    namespace fs = std::filesystem;
    IniTestFolder folder;
    fs::create_directory(folder.file("folder"));
    // mkfifo creates a named pipe at the path; the test stops if it cannot.
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    fs::create_symlink(folder.file("folder"), folder.file("to-folder.ini"));
    fs::create_symlink(folder.file("pipe"), folder.file("to-pipe.ini"));
    IniTestFolder::put(folder.file("real"), "[S]\r\n");
    fs::create_symlink(folder.file("real"), folder.file("to-real.ini"));
    const struct {
        std::string path;
        std::string node;
        fs::file_type type;
    } cases[] = {
        {folder.file("folder"), folder.file("folder"), fs::file_type::directory},
        {folder.file("to-folder.ini"), folder.file("folder"), fs::file_type::directory},
        {folder.file("to-pipe.ini"), folder.file("pipe"), fs::file_type::fifo},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path);
        const IniFile file(item.path);
        EXPECT_FALSE(file.writeInt("S", "k", 1));
        EXPECT_EQ(file.readInt("S", "k", 9), 9);
        // symlink_status does not follow links, so this checks that the folder and the pipe
        // themselves keep their type after the write attempt.
        EXPECT_EQ(fs::symlink_status(item.node).type(), item.type);
    }
    // A link to a file is still written through, and stays a link.
    EXPECT_TRUE(IniFile(folder.file("to-real.ini")).writeInt("S", "k", 1));
    EXPECT_TRUE(fs::is_symlink(folder.file("to-real.ini")));
    // Reading through the real name shows the value went into the link's target.
    EXPECT_EQ(IniFile(folder.file("real")).readInt("S", "k", 0), 1);
}

// A full disk, made by limiting the size of files this process may write.
class FileSizeLimit {
  public:
    // The current limits are saved so the destructor can put them back.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; when it is
        // ignored the write fails with an error instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered, which lets the destructor raise it back to the saved
        // value.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(IniFileTest, FailedWriteLeavesTheOldFileWhole) {
    IniTestFolder folder;
    const std::string path = folder.file("settings.ini");
    // 13 bytes of section and key, plus 100 semicolons and CR LF, make 115 bytes, already above
    // the 64-byte limit, so any rewrite of the file fails.
    const std::string original = "[S]\r\nkeep=1\r\n" + std::string(100, ';') + "\r\n";
    IniTestFolder::put(path, original);
    const IniFile file(path);
    ASSERT_EQ(file.readInt("S", "keep", 0), 1);
    {
        FileSizeLimit diskFull(64);
        EXPECT_FALSE(file.writeString("S", "new", std::string(500, 'v')));
    }
    // The limit was lifted when the block closed, so this read is not affected by it.
    EXPECT_EQ(IniTestFolder::get(path), original);
    // The failed value is not kept in the cache either.
    EXPECT_EQ(file.readString("S", "new", "none"), "none");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(IniFileTest, SeesChangesMadeByOthers) {
    IniTestFolder folder;
    const std::string path = folder.file("shared.ini");
    const IniFile file(path);
    ASSERT_TRUE(file.writeInt("S", "k", 1));
    ASSERT_EQ(file.readInt("S", "k", 0), 1);
    IniTestFolder::put(path, "[S]\r\nk=22\r\n");  // another process, in place
    // The new value is seen without clearing the cache, so an outside change to the file replaces
    // the cached content.
    EXPECT_EQ(file.readInt("S", "k", 0), 22);
    std::filesystem::remove(path);
    // Once the file is gone, reads give the default again.
    EXPECT_EQ(file.readInt("S", "k", 0), 0);
}

TEST(IniFileTest, ConcurrentWritersLoseNothing) {
    IniTestFolder folder;
    const std::string path = folder.file("busy.ini");
    constexpr int kThreads = 4, kKeys = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread has its own IniFile on the same path and writes 10 keys into its own
        // section.
        threads.emplace_back([&path, t] {
            const IniFile file(path);
            for (int k = 0; k < kKeys; ++k)
                file.writeInt("T" + std::to_string(t), "k" + std::to_string(k), k);
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Clearing the cache makes the counts below come from the file on disk.
    IniCache::instance().clear();
    const IniFile file(path);
    // Every section holds all 10 keys, so no thread's rewrite dropped another thread's keys.
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(file.readSection("T" + std::to_string(t)).size(), std::size_t{kKeys});
}

}  // namespace
}  // namespace velvane
