/*
 * Tests Language's reading of INI-style language files. findValue is checked on raw text against
 * an exact lookup rule and a cut of long values that never splits a UTF-8 character. The useFile,
 * load, setEnabled and useBuiltin tests decide whether string() returns the file's text or the
 * built-in one. TempFolder gives each test a private temporary directory, removed on destruction,
 * and LanguageFileTest builds a Language over the message table.
 */
#include "app/language/Language.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "app/language/StringIds.h"
#include "app/language/StringTable.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "velvane-lang-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable buffer.
        path_ = ::mkdtemp(pattern.data());
    }
    // Deletes the folder together with every file the test wrote into it.
    ~TempFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name, std::string_view bytes) const {
        const std::string path = (path_ / name).string();
        // Binary mode writes CR LF and NUL bytes as given; the temporary stream closes at the end
        // of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }
    std::string path(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

struct LookupCase {
    const char* name;
    std::string_view text;
    const char* section;
    const char* key;
    // nullopt means the lookup must find no value.
    std::optional<std::string> expected;
};

TEST(LanguageTest, LookupFollowsTheFileLayoutExactly) {
    using namespace std::string_view_literals;
    // Together the cases fix the rule. Section and key names match exactly, including case. Only
    // the first section of a name is searched. A line counts only when ended by CR, so LF-only
    // text and an unended last line are not read. There is no trimming around '=', and the value
    // is everything after the first '='. A "[A]" found anywhere, even inside a value, starts the
    // section.
    const LookupCase cases[] = {
        {"plain value", "[StringTable]\r\n176=Gespeichert: \r\n", "StringTable", "176",
         "Gespeichert: "},
        {"key before its section", "\r\n176=early\r\n[StringTable]\r\n177=x\r\n", "StringTable",
         "176", std::nullopt},
        {"key in another section", "[Other]\r\n176=x\r\n[StringTable]\r\n1=y\r\n", "StringTable",
         "176", std::nullopt},
        {"key in the section after", "[StringTable]\r\n1=a\r\n[Other]\r\n176=x\r\n", "StringTable",
         "176", std::nullopt},
        {"last line without CR LF", "[StringTable]\r\n1=a\r\n176=x", "StringTable", "176",
         std::nullopt},
        {"last line ending in CR", "[StringTable]\r\n176=x\r", "StringTable", "176", "x"},
        {"section letter case", "[stringtable]\r\n176=x\r\n", "StringTable", "176", std::nullopt},
        {"key letter case", "[DialogAbout]\r\ncaption=x\r\n", "DialogAbout", "Caption",
         std::nullopt},
        {"only the first such section", "[A]\r\nj=1\r\n[A]\r\nk=2\r\n", "A", "k", std::nullopt},
        {"longer key is another key", "[A]\r\n1760=x\r\n176=y\r\n", "A", "176", "y"},
        {"line without =", "[A]\r\n176\r\nk=v\r\n", "A", "176", std::nullopt},
        {"blank around =", "[A]\r\nk = v\r\n", "A", "k", std::nullopt},
        {"empty value", "[A]\r\nk=\r\n", "A", "k", ""},
        {"value keeps its blanks and =", "[A]\r\nk= a=b \r\n", "A", "k", " a=b "},
        {"section header inside the text", "x=[A]\r\nk=v\r\n", "A", "k", "v"},
        {"LF-only lines are not read", "[A]\nk=v\n", "A", "k", std::nullopt},
        {"NUL inside a value", "[A]\r\nk=a\0b\r\n"sv, "A", "k", std::string("a\0b", 3)},
        {"missing section", "[B]\r\nk=v\r\n", "A", "k", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Language::findValue(c.text, c.section, c.key), c.expected) << c.name;
    }
}

// A value over 511 bytes is cut at 511 and backed off to a character boundary. 510 'a' plus a
// 2-byte character would keep only its first byte, so the cut falls to 510. 509 plus a 3-byte
// character falls to 509. 509, a 2-byte character and "zz" ends a character exactly at 511 and
// keeps all 511. Bytes that form no character at all are cut plainly at 511.
TEST(LanguageTest, LongValuesAreCutTo511BytesWithoutSplittingACharacter) {
    struct CutCase {
        std::string value;
        std::size_t expectedSize;
    };
    const std::string umlaut = "\xC3\xA4";    // 2 bytes
    const std::string euro = "\xE2\x82\xAC";  // 3 bytes
    const CutCase cases[] = {
        {std::string(511, 'a'), 511},
        {std::string(600, 'a'), 511},
        {std::string(510, 'a') + umlaut, 510},         // would end on a lead byte
        {std::string(509, 'a') + umlaut + "zz", 511},  // character ends at 511
        {std::string(509, 'a') + euro, 509},           // would keep 2 of 3 bytes
        {std::string(600, '\x80'), 511},               // not UTF-8 at all: plain cut
    };
    for (const auto& c : cases) {
        // Each value is wrapped as key 5 of StringTable so only the cut is under test.
        const std::string text = "[StringTable]\r\n5=" + c.value + "\r\n";
        auto value = Language::findValue(text, "StringTable", "5");
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->size(), c.expectedSize) << "input of " << c.value.size() << " bytes";
        EXPECT_EQ(*value, c.value.substr(0, c.expectedSize));
    }
}

class LanguageFileTest : public ::testing::Test {
  protected:
    // table is declared before language, so it is built first; language is constructed from it.
    StringTable table{messageStrings()};
    Language language{table};
    TempFolder folder;
};

TEST_F(LanguageFileTest, StringTakesTheFileTextAndFallsBackToTheBuiltIn) {
    // Only backslash-n and backslash-r are unescaped. 176 shows this: "\r\n" becomes CR LF, "\t"
    // stays as two characters, and a doubled backslash before n becomes one backslash followed by
    // a newline.
    const std::string path = folder.file("de.ini",
                                         "[Information]\r\nLanguage=Deutsch\r\n[StringTable]\r\n"
                                         "108=Zeile eins\\nZeile zwei\r\n"
                                         "176=Eins\\r\\nZwei \\t\\\\n\r\n"
                                         "789=\r\n");
    ASSERT_TRUE(language.useFile(path));

    EXPECT_EQ(language.string(ids::PasswordIncorrect), "Zeile eins\nZeile zwei");
    EXPECT_EQ(language.string(ids::FormDataSavedCount), "Eins\r\nZwei \\t\\\n");
    // An empty value counts as missing and falls back to the built-in text.
    EXPECT_EQ(language.string(ids::PageSaved), "Page Saved => ") << "empty value is missing";
    EXPECT_EQ(language.string(ids::TextSaved), "Text Saved => ") << "missing key";
    EXPECT_EQ(language.string(1), "") << "unknown id";
    EXPECT_EQ(language.lookup("Information", "Language", "?"), "Deutsch");

    // Choosing the built-in texts takes effect at once, without a restart.
    language.useBuiltin();
    EXPECT_FALSE(language.enabled());
    EXPECT_EQ(language.string(ids::PasswordIncorrect), "Password is incorrect.");
    // With the built-in texts chosen, lookup() ignores the file and returns the given default.
    EXPECT_EQ(language.lookup("Information", "Language", "?"), "?");
}

TEST_F(LanguageFileTest, FlagOffReadsNothing) {
    const std::string path = folder.file("de.ini", "[StringTable]\r\n108=Falsch\r\n");
    language.setEnabled(false);
    // With the flag off, load() reads nothing and returns false.
    EXPECT_FALSE(language.load(path));
    EXPECT_EQ(language.string(ids::PasswordIncorrect), "Password is incorrect.");
    // Turning the flag on afterwards does not read the file either.
    language.setEnabled(true);
    EXPECT_EQ(language.string(ids::PasswordIncorrect), "Password is incorrect.")
        << "the text is read by load, not by switching the flag";
}

TEST_F(LanguageFileTest, UnreadableFilesTurnTheFlagOff) {
    const std::string missing = folder.path("missing.ini");
    const std::string directory = folder.path("folder.ini");
    fs::create_directory(directory);
    const std::string fifo = folder.path("pipe.ini");
    // Opening a FIFO with no writer blocks on POSIX, so this case also shows useFile turns it down
    // without hanging.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder.file("huge.ini", "[StringTable]\r\n108=x\r\n");
    fs::resize_file(huge, Language::kMaxFileBytes + 1);  // sparse, costs no disk

    for (const std::string& path : {missing, directory, fifo, huge}) {
        EXPECT_FALSE(language.useFile(path)) << path;
        EXPECT_FALSE(language.enabled()) << path;
        EXPECT_EQ(language.string(ids::PasswordIncorrect), "Password is incorrect.") << path;
    }
}

TEST_F(LanguageFileTest, GarbageNeverCrashes) {
    // A fixed seed makes the same garbage on every run.
    std::mt19937 random(1234);
    std::string garbage(1 << 20, '\0');
    const char pieces[] = {'[', ']', '\r', '\n', '=', '\\', 'n', '1', '0', '\0', '\xC3', '\xFF'};
    for (char& byte : garbage) {
        // About a quarter of the bytes come from the structural characters so brackets, line ends,
        // '=' and escapes appear often.
        byte = random() % 4 == 0 ? pieces[random() % sizeof pieces] : char(random() % 256);
    }
    // The appended section gives the file at least one well-formed entry after the noise.
    garbage += "[StringTable]\r\n108=ok\r\n";
    ASSERT_TRUE(language.useFile(folder.file("garbage.ini", garbage)));

    for (int id : {0, 1, 10, 108, 176, 61348, -5}) {
        const std::string text = language.string(id);
        // A bound with slack, not an exact size: any string() result must stay near the value cap.
        EXPECT_LE(text.size(), Language::kMaxValueBytes + 64);
    }
    // Odd section names, including empty, a lone bracket, a line end and a byte that is not UTF-8;
    // results are discarded, and only the absence of a crash is checked.
    for (const char* section : {"", "[", "StringTable", "\r\n", "X\xFF"}) {
        (void)language.lookup(section, "1", "d");
        (void)language.lookup(section, "", "d");
    }
}

}  // namespace
}  // namespace velvane
