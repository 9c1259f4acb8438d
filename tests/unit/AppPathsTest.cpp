/*
 * Checks how AppPaths resolves a folder setting against the program folder and how it lays out the
 * program and data folders.
 */
#include "app/settings/AppPaths.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

struct FolderSettingCase {
    const char* value;
    const char* expected;
};

TEST(AppPathsTest, FolderSettingRule) {
    const FolderSettingCase cases[] = {
        {"", "/opt/vv/groups/"},
        {".\\mygroups", "/opt/vv/mygroups/"},
        {"./mygroups/", "/opt/vv/mygroups/"},
        {".\\a\\b", "/opt/vv/a/b/"},
        {"/srv/groups", "/srv/groups/"},
        {"groups2", "groups2/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppPaths::resolveFolderSetting(c.value, "/opt/vv/", "/opt/vv/groups/"),
                  c.expected)
            << "value: " << c.value;
    }
}

TEST(AppPathsTest, DataFolderHoldsUserAndGroups) {
    const AppPaths p = AppPaths::forProgramFolder("/opt/vv", "/home/u/.local/share/velvane");
    EXPECT_EQ(p.programFolder, "/opt/vv/");
    EXPECT_EQ(p.userFolder, "/home/u/.local/share/velvane/User/");
    EXPECT_EQ(p.settingsFile, "/home/u/.local/share/velvane/User/VelvaneBrowser.ini");
    EXPECT_EQ(p.groupsFolder, "/home/u/.local/share/velvane/groups/");
    EXPECT_EQ(p.resourceFolder, "/opt/vv/Resource/");
}

}  // namespace
}  // namespace velvane
