/*
 * Checks the settings table and what is built on it: each descriptor binds one INI section and key
 * to one AppSettings member, readSettings fills members in stages by read point,
 * storedFrameRectangle decides whether a saved frame position is used, and applyChangedSettings
 * writes only the edited values back into the INI file.
 */
#include "app/settings/AppSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "IniTestFolder.h"
#include "app/settings/SettingDescriptor.h"
#include "app/settings/SettingsStore.h"

namespace velvane {
namespace {

// The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values;
// only ASCII letters change case.
std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

TEST(AppSettingsTest, EverySettingHasOneKeyAndOneMember) {
    std::set<std::string> names;
    std::set<std::string> members;
    for (const SettingDescriptor& d : settingDescriptors()) {
        // Section and key are joined after lower-casing, so "Settings/KillPop" and
        // "settings/killpop" collide and fail the insert.
        EXPECT_TRUE(names.insert(lower(d.section) + "/" + lower(d.key)).second) << d.key;
        // Two keys bound to one member would read and write each other's value.
        AppSettings probe;
        std::visit(
            [&probe](auto field) {
                using T = std::remove_reference_t<decltype(probe.*field)>;
                if constexpr (std::is_same_v<T, int>)
                    probe.*field = 424242;
                else
                    probe.*field = "probe";
            },
            d.member);
        // Only the probed descriptor may differ from a default AppSettings; a count of 2 means a
        // second descriptor reads the member just set to 424242 or "probe".
        int changedDescriptors = 0;
        for (const SettingDescriptor& other : settingDescriptors())
            if (!other.sameValue(probe, AppSettings{})) ++changedDescriptors;
        EXPECT_EQ(changedDescriptors, 1) << d.key;
    }
}

TEST(AppSettingsTest, ReadingPointsReadOnlyTheirKeysAndDefaultsFillTheRest) {
    IniTestFolder folder;
    const std::string path = folder.file("VelvaneBrowser.ini");
    // A file where every known key holds a value other than its default.
    {
        IniFile file(path);
        ASSERT_TRUE(file.edit([](IniDocument& document) {
            AppSettings odd;
            for (const SettingDescriptor& d : settingDescriptors()) {
                std::visit(
                    [&odd](auto field) {
                        using T = std::remove_reference_t<decltype(odd.*field)>;
                        // Adding 7 or appending "~" moves every member off its default, whatever
                        // that default is, so each read is visible.
                        if constexpr (std::is_same_v<T, int>)
                            odd.*field += 7;
                        else
                            odd.*field += "~";
                    },
                    d.member);
                d.write(document, odd);
            }
        }));
    }
    const SettingsStore store(path);
    AppSettings settings;
    for (ReadPoint point :
         {ReadPoint::Early, ReadPoint::FrameCreation, ReadPoint::General, ReadPoint::Delayed}) {
        // Reads accumulate on one object, and the check below relies on ReadPoint ordering Early <
        // FrameCreation < General < Delayed.
        readSettings(store, settings, point);
        for (const SettingDescriptor& d : settingDescriptors()) {
            const bool alreadyRead = d.readPoint <= point;
            EXPECT_EQ(d.sameValue(settings, AppSettings{}), !alreadyRead) << d.key;
        }
    }

    // A missing file leaves every setting at its built-in default.
    AppSettings fromNothing;
    // killPop is moved first so that, unless its default is 0, the equality below needs
    // readAllSettings to set the absent key back to its default rather than leave the member
    // alone.
    fromNothing.killPop = 0;
    readAllSettings(SettingsStore(folder.file("missing.ini")), fromNothing);
    EXPECT_EQ(fromNothing, AppSettings{});
}

// In the table a top of 1999 or -20 is used while 2000 or -21 is not, and a width of 0 rejects the
// rectangle; left 50 and height 500 are what a default AppSettings yields.
TEST(AppSettingsTest, FrameRectangleRule) {
    struct Case {
        int top, width;
        bool used;
    };
    const Case cases[] = {
        {50, 700, true},  {3000, 700, false}, {2000, 700, false}, {1999, 700, true},
        {-20, 700, true}, {-21, 700, false},  {50, 0, false},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.top = c.top;
        settings.width = c.width;
        const auto rect = storedFrameRectangle(settings);
        EXPECT_EQ(rect.has_value(), c.used) << "top " << c.top << " width " << c.width;
        if (rect) {
            EXPECT_EQ(*rect, (Rect{50, c.top, c.width, 500}));
        }
    }
}

TEST(AppSettingsTest, OptionsOkWithoutChangesWritesNothing) {
    IniTestFolder folder;
    const std::string path = folder.file("VelvaneBrowser.ini");
    const std::string content = "; mine\n[Settings]\nKillPop=0\n";
    IniTestFolder::put(path, content);
    struct stat before {};
    // A file written anew and renamed over the old one would get a new st_ino, so equal inodes and
    // equal bytes show the file was left alone.
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    const SettingsStore store(path);
    AppSettings current;
    readAllSettings(store, current);
    const AppSettings edited = current;
    EXPECT_TRUE(applyChangedSettings(current, edited, store).empty());

    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // never replaced
    EXPECT_EQ(IniTestFolder::get(path), content);
}

TEST(AppSettingsTest, OptionsOkWritesOnlyChangedValues) {
    IniTestFolder folder;
    const std::string path = folder.file("VelvaneBrowser.ini");
    IniTestFolder::put(path, "; mine\r\n[Settings]\r\nKillPop=1\r\nTabSize=20\r\n");
    const SettingsStore store(path);
    AppSettings current;
    readAllSettings(store, current);

    AppSettings edited = current;
    edited.killPop = 0;
    edited.bgColor = "#000000";
    edited.rMouseDrag = 1;
    const auto changed = applyChangedSettings(current, edited, store);

    EXPECT_EQ(changed.size(), 3u);
    // Key lookup ignores case, as "killpop" finds KillPop; RMouseDrag is found by naming its
    // section.
    EXPECT_TRUE(settingChanged(changed, "killpop"));
    EXPECT_TRUE(settingChanged(changed, "RMouseDrag", "Mouse"));
    EXPECT_FALSE(settingChanged(changed, "TabSize"));
    EXPECT_EQ(current, edited);
    // KillPop is edited in place, BGColor joins the end of [Settings], and the new [Mouse] section
    // follows a blank line, all keeping the file's CRLF ends and its comment line.
    EXPECT_EQ(IniTestFolder::get(path),
              "; mine\r\n[Settings]\r\nKillPop=0\r\nTabSize=20\r\nBGColor=#000000\r\n\r\n"
              "[Mouse]\r\nRMouseDrag=1\r\n");
}

}  // namespace
}  // namespace velvane
