/*
 * Checks the form-data storage stack from the bottom up. It covers the letter encoding keyed by an
 * eight-byte LetterKey, and FormSecrets, which seals values under a private key file, hashes
 * passwords and still reads letter-encoded values. It also covers FormDataFile, which keeps one
 * INI section per page address. Each fixture builds a fresh IniTestFolder, so key and data files
 * start absent and no test sees another's files. The tests also pin the permission bits of created
 * files and check that damaged or foreign input is refused rather than repaired.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "IniTestFolder.h"
#include "app/settings/IniFile.h"
#include "pagedata/FormDataFile.h"
#include "pagedata/FormSecrets.h"
#include "pagedata/LetterEncoding.h"

namespace velvane {
namespace {

constexpr LetterKey kZero{};
// The key bytes differ at several positions, so the decode table can show that each output byte is
// combined with its own key byte. parseLetterKey of its sixteen hex digits must give back this
// same value.
constexpr LetterKey kMixed{0xFF, 0x01, 0, 0, 0, 0, 0, 0x80};

// Returns only the permission bits. A missing file leaves info zeroed and gives 0, so the 0600
// expectations then fail rather than crash.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Each row holds letters, a key and the expected text. The letters are streamed into the failure
// message so a failing row names itself.
TEST(LetterEncodingTest, DecodeTable) {
    struct Case {
        const char* letters;
        LetterKey key;
        std::string text;
    };
    const Case cases[] = {
        {"EB", kZero, "A"},
        {"LO", kMixed, "A"},                  // 0x41 ^ 0xFF = 0xBE
        {"LOED", kMixed, std::string("AB")},  // the second byte uses the second key byte
        {"EBE", kZero, "A"},                  // a last unpaired letter is ignored
        {"zz", kZero, std::string(1, '\0')},  // other characters count as 0
        {"E!", kZero, std::string(1, '\x40')},
        {"", kZero, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(letterDecode(c.letters, c.key), c.text) << c.letters;
}

// Round trip over multibyte UTF-8, digits, punctuation and CR LF, with the text longer than the
// key's eight bytes. The output must be exactly twice the input length and use only the letters A
// to P.
TEST(LetterEncodingTest, EncodeIsTwoLettersPerByteAndDecodesBack) {
    const std::string text = "p\xC3\xA4sswort with 9+ bytes\r\n";
    const std::string letters = letterEncode(text, kMixed);
    EXPECT_EQ(letters.size(), 2 * text.size());
    EXPECT_EQ(letters.find_first_not_of("ABCDEFGHIJKLMNOP"), std::string::npos);
    EXPECT_EQ(letterDecode(letters, kMixed), text);
    EXPECT_EQ(parseLetterKey("FF01000000000080"), kMixed);
    // Fifteen digits are refused here and a non-hex digit on the next line, so parseLetterKey
    // accepts exactly sixteen hex digits.
    EXPECT_FALSE(parseLetterKey("FF0100000000008"));
    EXPECT_FALSE(parseLetterKey("FF0100000000008G"));
}

class FormSecretsTest : public ::testing::Test {
  protected:
    IniTestFolder folder_;
    std::string keyFile_ = folder_.file("FormData.key");
    // Members initialize in declaration order, so folder_ exists before keyFile_ asks it for a
    // path, and keyFile_ is set before secrets_ reads it. Reordering the fields would hand
    // secrets_ an empty path.
    FormSecrets secrets_{keyFile_, {kMixed, kZero}};
};

// The folder starts empty, so the first encipher must create the key file, and the mode check
// below requires it to be owner-only.
TEST_F(FormSecretsTest, CipherValuesRoundTripUnderAPrivateKeyFile) {
    const std::string text = "secret \xE2\x82\xAC value";
    const auto sealed = secrets_.encipher(text);
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(FormSecrets::isEnciphered(*sealed));
    EXPECT_EQ(sealed->find(text), std::string::npos);
    EXPECT_NE(secrets_.encipher(text), sealed);  // a fresh nonce each time
    EXPECT_EQ(secrets_.decipher(*sealed), text);
    EXPECT_EQ(modeOf(keyFile_), 0600u);
    // Another instance reads the same key.
    FormSecrets again(keyFile_, {kMixed, kZero});
    EXPECT_EQ(again.decipher(*sealed), text);
    // Values of older files are read in the letter form.
    EXPECT_EQ(secrets_.decipher(letterEncode("old", kMixed)), "old");
}

TEST_F(FormSecretsTest, TamperedValuesAndOtherKeysAreRefused) {
    const std::string sealed = *secrets_.encipher("value");
    std::string tampered = sealed;
    // Swaps one character near the end between A and B, so the value keeps its shape but its
    // content changes. decipher must then refuse it.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(secrets_.decipher(tampered));
    // A cut-off value, the prefix followed by non-encoded characters, and the bare prefix are each
    // refused rather than partly decoded.
    EXPECT_FALSE(secrets_.decipher(sealed.substr(0, sealed.size() - 4)));
    EXPECT_FALSE(secrets_.decipher(std::string(FormSecrets::kCipherPrefix) + "!!"));
    EXPECT_FALSE(secrets_.decipher(FormSecrets::kCipherPrefix));

    IniTestFolder other;
    FormSecrets otherKey(other.file("FormData.key"), {kMixed, kZero});
    // ensureDataKey gives the second folder its own key, so the refusal below comes from a
    // different key and not from a missing one.
    ASSERT_TRUE(otherKey.ensureDataKey());
    EXPECT_FALSE(otherKey.decipher(sealed));
    // No key file at all: nothing to check with, and none is made by reading.
    FormSecrets noKey(other.file("none.key"), {kMixed, kZero});
    EXPECT_FALSE(noKey.decipher(sealed));
    EXPECT_FALSE(std::filesystem::exists(other.file("none.key")));
}

// A key file of the wrong size makes encipher fail. The file keeps its exact contents, so a
// damaged key is not replaced by a new one.
TEST_F(FormSecretsTest, DamagedKeyFileIsNeitherUsedNorReplaced) {
    IniTestFolder::put(keyFile_, "short");
    EXPECT_FALSE(secrets_.encipher("x"));
    EXPECT_EQ(IniTestFolder::get(keyFile_), "short");
}

TEST_F(FormSecretsTest, PasswordsAreHashedAndOlderLetterRecordsStillMatch) {
    const auto record = secrets_.passwordRecord("open sesame");
    ASSERT_TRUE(record);
    // New records carry kHashPrefix and never contain the password text.
    EXPECT_TRUE(record->starts_with(FormSecrets::kHashPrefix));
    EXPECT_EQ(record->find("open sesame"), std::string::npos);
    EXPECT_TRUE(secrets_.passwordMatches(*record, "open sesame"));
    EXPECT_FALSE(secrets_.passwordMatches(*record, "open sesame "));
    EXPECT_FALSE(secrets_.passwordMatches(*record, ""));
    // An empty password gives an empty record instead of a hash, matching the refusal of an empty
    // password above.
    EXPECT_EQ(secrets_.passwordRecord(""), "");
    // The password key (here all zero) gives the older records.
    const std::string letters = letterEncode("pw", kZero);
    // A record without the hash prefix still matches when it is the letter form of the password
    // under the constructor's second key, and the comparison is case-sensitive.
    EXPECT_TRUE(secrets_.passwordMatches(letters, "pw"));
    EXPECT_FALSE(secrets_.passwordMatches(letters, "pW"));
}

class FormDataFileTest : public ::testing::Test {
  protected:
    IniTestFolder folder_;
    FormDataFile file_{folder_.file("FormData.ini")};
};

// The address carries CR LF and brackets, and the names carry equals, bracket, semicolon, line
// break and edge blanks. The file must hold exactly one section. Those characters come back
// percent-escaped in keys, and CR LF is dropped from the value.
TEST_F(FormDataFileTest, PageAddressesAndNamesCannotAddSectionsOrKeys) {
    const std::string address = "http://a.test/x?q[0]=1]\r\n[Evil]\r\ninjected=1";
    ASSERT_TRUE(file_.save(FormDataFile::sectionFor(address),
                           {{"user", "bob"},
                            {"a=b", "1"},
                            {"[Evil2]", "2"},
                            {";c", "3"},
                            {"line\nbreak", "4"},
                            {" pad\t", "5"},
                            {"v", "x\r\n[Evil3]"}},
                           true));
    // Reads through a plain IniFile, bypassing FormDataFile, so any injected section would show up
    // in sectionNames.
    const IniFile raw(file_.path());
    EXPECT_EQ(raw.sectionNames(), std::vector<std::string>{FormDataFile::sectionFor(address)});
    EXPECT_EQ(file_.entries(FormDataFile::sectionFor(address)),
              (std::vector<IniEntry>{{"user", "bob"},
                                     {"a%3Db", "1"},
                                     {"%5BEvil2]", "2"},
                                     {"%3Bc", "3"},
                                     {"line%0Abreak", "4"},
                                     {"%20pad%09", "5"},
                                     {"v", "x[Evil3]"}}));
    EXPECT_EQ(file_.entryFor(address), FormDataFile::sectionFor(address));
    // Blanks around an address would be trimmed from the section's name on reading.
    ASSERT_TRUE(file_.save(FormDataFile::sectionFor("\t"), {{"user", "alice"}}, true));
    EXPECT_EQ(file_.value(FormDataFile::sectionFor("\t"), "user"), "alice");
    // The data file is owner-only like the key file.
    EXPECT_EQ(modeOf(file_.path()), 0600u);
}

// The last argument of save picks the mode. true replaces the whole section, dropping y and the
// password set by write. false merges key by key, so General keeps y.
TEST_F(FormDataFileTest, SaveReplacesAnEntryOrMergesGeneral) {
    file_.save("http://a.test/p", {{"x", "1"}, {"y", "2"}}, true);
    file_.write("http://a.test/p", FormDataFile::kFillPassword, "pw");
    file_.save("http://a.test/p", {{"x", "3"}}, true);
    EXPECT_EQ(file_.entries("http://a.test/p"), (std::vector<IniEntry>{{"x", "3"}}));
    file_.save("General", {{"x", "1"}, {"y", "2"}}, false);
    file_.save("General", {{"x", "3"}}, false);
    EXPECT_EQ(file_.entries("General"), (std::vector<IniEntry>{{"x", "3"}, {"y", "2"}}));
}

// entryFor prefers the exact address. Failing that, it takes an earlier section of the same site
// with another path, passing over the empty upper-case one. Last it falls back to General.
TEST_F(FormDataFileTest, EntryChoiceFallsBackToTheSiteThenGeneral) {
    IniTestFolder::put(file_.path(),
                       "[http://other.test/a]\r\nk=1\r\n[http://SITE.test/empty]\r\n"
                       "[http://site.test/first]\r\nk=2\r\n[http://site.test/second]\r\nk=3\r\n"
                       "[General]\r\nk=4\r\n");
    EXPECT_EQ(file_.entryFor("http://site.test/second"), "http://site.test/second");
    EXPECT_EQ(file_.entryFor("http://site.test/third?x=1"), "http://site.test/first");
    EXPECT_EQ(file_.entryFor("http://new.test/"), "General");
    IniTestFolder::put(file_.path(), "[General]\r\n[http://other.test/a]\r\nk=1\r\n");
    // A General section with no keys is not chosen, and no other site matches, so nothing is
    // returned.
    EXPECT_EQ(file_.entryFor("http://new.test/"), std::nullopt);
}

// Control bytes, stray brackets, a NUL and a 10 MiB value ahead of the real section must not stop
// the parse. removeAll succeeds both on a full file and again when nothing is left.
TEST_F(FormDataFileTest, GarbageAndHugeValuesAreReadWithoutHarm) {
    std::string garbage = "\x01\xFF[\x00\x80]\r\n=\r\n[[[\r\n";
    // The literal's own \x00 ends the C string the constructor reads, so the NUL is appended here.
    garbage.push_back('\0');
    garbage += "\r\n[http://a.test/]\r\nbig=" + std::string(10 * 1024 * 1024, 'Q') + "\r\nk=1\r\n";
    IniTestFolder::put(file_.path(), garbage);
    EXPECT_EQ(file_.entryFor("http://a.test/"), "http://a.test/");
    EXPECT_EQ(file_.value("http://a.test/", "k"), "1");
    EXPECT_EQ(file_.value("http://a.test/", "big")->size(), 10u * 1024 * 1024);
    EXPECT_TRUE(file_.removeAll());
    EXPECT_TRUE(file_.sections().empty());
    EXPECT_TRUE(file_.removeAll());
}

}  // namespace
}  // namespace velvane
