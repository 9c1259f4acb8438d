/*
 * Tests IniPlatformValues, which stores values addressed by a key path and a value name in an INI
 * file. Each key path becomes a section, strings are stored as given, and byte values are stored
 * as uppercase hex. Lookups ignore case, names that an INI line could not hold still come back
 * unchanged, and deleteKey removes a key together with its subkeys.
 */
#include "app/settings/IniPlatformValues.h"

#include <gtest/gtest.h>

#include "IniTestFolder.h"

namespace velvane {
namespace {

// A backslash-separated key path, which the expected file shows as a section name.
const std::string kMain = "Software\\Microsoft\\Internet Explorer\\Main";

TEST(IniPlatformValuesTest, StringsAsTheyAreAndBinaryAsHex) {
    IniTestFolder folder;
    const std::string path = folder.file("Platform.ini");
    IniPlatformValues values(path);

    ASSERT_TRUE(values.setString(kMain, "Start Page", "http://example.org/"));
    // Each byte becomes two uppercase hex digits: 00 1F AB FF gives "001FABFF".
    ASSERT_TRUE(values.setBinary(kMain, "Order", {0x00, 0x1F, 0xAB, 0xFF}));
    EXPECT_EQ(values.getString(kMain, "start page"), "http://example.org/");
    EXPECT_EQ(values.getBinary(kMain, "ORDER"),
              (std::vector<std::uint8_t>{0x00, 0x1F, 0xAB, 0xFF}));
    EXPECT_EQ(IniTestFolder::get(path),
              "[" + kMain + "]\r\nStart Page=http://example.org/\r\nOrder=001FABFF\r\n");

    EXPECT_FALSE(values.getString(kMain, "Missing").has_value());
    // The stored text is not hex, so reading it as bytes gives nothing.
    EXPECT_FALSE(values.getBinary(kMain, "Start Page").has_value());  // not hex
    // An empty byte value reads back as an empty vector, not as missing.
    ASSERT_TRUE(values.setBinary(kMain, "Empty", {}));
    EXPECT_EQ(values.getBinary(kMain, "Empty"), std::vector<std::uint8_t>{});
}

TEST(IniPlatformValuesTest, NamesAnIniLineCannotHoldComeBackUnchanged) {
    IniTestFolder folder;
    IniPlatformValues values(folder.file("Platform.ini"));
    // A key path that holds ']', '[', '=' and a trailing blank.
    const std::string keyPath = "Key ] with [odd] = parts ";
    // Names include the empty one, '=', a leading ';', padding and brackets.
    const std::vector<std::string> names = {"", "a=b", "@", " padded ", ";x", "100%", "[z]"};
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(values.setString(keyPath, names[i], std::to_string(i))) << names[i];
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(values.getString(keyPath, names[i]), std::to_string(i)) << names[i];
    // valueNames gives back the original names in the order they were set.
    EXPECT_EQ(values.valueNames(keyPath), names);

    ASSERT_TRUE(values.deleteValue(keyPath, "a=b"));
    EXPECT_FALSE(values.getString(keyPath, "a=b").has_value());
    // Deleting a value that was never there still returns true.
    EXPECT_TRUE(values.deleteValue(keyPath, "never there"));
}

TEST(IniPlatformValuesTest, DeleteKeyTakesItsSubkeysOnly) {
    IniTestFolder folder;
    IniPlatformValues values(folder.file("Platform.ini"));
    // The second path differs in case, so subkey matching has to ignore case to reach it.
    for (const std::string key :
         {"Soft\\App", "soft\\app\\Sub", "Soft\\App\\Sub\\Deeper", "Soft\\AppX", "Soft"})
        values.setString(key, "v", key);

    ASSERT_TRUE(values.deleteKey("Soft\\App"));
    EXPECT_FALSE(values.getString("Soft\\App", "v").has_value());
    EXPECT_FALSE(values.getString("Soft\\App\\Sub", "v").has_value());
    EXPECT_FALSE(values.getString("Soft\\App\\Sub\\Deeper", "v").has_value());
    // AppX starts with the same text as Soft\App but is kept, as is the parent Soft.
    EXPECT_EQ(values.getString("Soft\\AppX", "v"), "Soft\\AppX");
    EXPECT_EQ(values.getString("Soft", "v"), "Soft");
}

}  // namespace
}  // namespace velvane
