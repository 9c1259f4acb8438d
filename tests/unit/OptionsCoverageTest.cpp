/*
 * Cross-checks the options dialog against the setting descriptor table. Every setting must either
 * be bound to a control on some option page or be named in kFileOnly with a reason, and every key
 * a page binds must resolve to a real setting. The model comes from the frame that
 * WindowManagerFixture provides. Settings are matched by the descriptor pointer findSetting
 * returns, so a section and key pair counts only if it resolves to that same descriptor. The
 * second test checks kFileOnly itself, so a stale or misspelt entry cannot quietly cover nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WindowManagerFixture.h"
#include "app/settings/SettingDescriptor.h"
#include "windows/OptionsController.h"

namespace velvane {
namespace {

// Settings no option page edits, each with the reason. A setting leaves this table when the
// issue that gives it a page lands.
struct FileOnly {
    // Section name as findSetting receives it; the same key, such as top or width, appears under
    // several sections as distinct settings.
    const char* section;
    const char* key;
    // Free text for maintainers only; the second test requires it to be longer than five
    // characters.
    const char* reason;
};

// Order does not matter, since every lookup scans the whole array; keys that look numeric, such as
// the WinButtons 0 to 5, are plain strings passed to findSetting like any other.
constexpr FileOnly kFileOnly[] = {
    {"Settings", "GroupPath", "data folder, set by editing the file"},
    {"Settings", "SkinPath", "data folder, set by editing the file"},
    {"Settings", "SkinName", "chosen in the Skin menu"},
    {"Monitor", "top", "window position, written at exit"},
    {"Monitor", "left", "window position, written at exit"},
    {"Settings", "LockToolbar", "Lock Toolbars menu command"},
    {"Settings", "ShowToolbarLabel", "tool bar page, not built yet"},
    {"Settings", "ShowAddressBarButton", "tool bar page, not built yet"},
    {"Settings", "ShowSearchBarButton", "tool bar page, not built yet"},
    {"Settings", "ComboShowIcon", "tool bar page, not built yet"},
    {"Settings", "MenuStyle", "menu page, not built yet"},
    {"Settings", "FullScreenShow", "bar sets of the tool bar page, not built yet"},
    {"Settings", "AutoHideShow", "bar sets of the tool bar page, not built yet"},
    {"Settings", "StartFolder", "chosen in the favorites menus"},
    {"Settings", "MenuSize", "favorites page, not built yet"},
    {"Settings", "SingleMenu", "favorites page, not built yet"},
    {"WinButtons", "0", "toggled by the system bar commands"},
    {"WinButtons", "1", "toggled by the system bar commands"},
    {"WinButtons", "2", "toggled by the system bar commands"},
    {"WinButtons", "3", "toggled by the system bar commands"},
    {"WinButtons", "4", "toggled by the system bar commands"},
    {"WinButtons", "5", "toggled by the system bar commands"},
    {"Settings", "UseFlyingFilter", "filter menu command"},
    {"Settings", "UseDialogFilter", "filter menu command"},
    {"Settings", "EnableFilter", "remembered by the master filter switch at exit"},
    {"Settings", "top", "window geometry, written at exit"},
    {"Settings", "left", "window geometry, written at exit"},
    {"Settings", "width", "window geometry, written at exit"},
    {"Settings", "height", "window geometry, written at exit"},
    {"Settings", "Zoomed", "window geometry, written at exit"},
    {"Settings", "AutoHide", "mode at exit"},
    {"Settings", "FullScreen", "mode at exit"},
    {"Settings", "Running", "crash marker"},
    {"Settings", "PageMax", "page window state at exit"},
    {"Settings", "EnableProxy", "proxy commands and dialogs"},
    {"Settings", "CurrentProxy", "proxy commands and dialogs"},
    {"Settings", "CurrentProxyName", "proxy commands and dialogs"},
    {"Settings", "ExpBar", "side bar state at exit"},
    {"Settings", "ExpWidth", "side bar state at exit"},
    {"Settings", "FileTypes", "side bar's folder view"},
    {"Settings", "UseAutoScroll", "page tool commands"},
    {"Settings", "SpeedSeed", "base of the scroll timing, set by editing the file"},
    {"Settings", "DefaultCharSet", "View menu commands"},
    {"Settings", "AutoRunExternal", "external tools dialog"},
    {"Settings", "CleanAllMode", "Clean All dialog"},
    {"Settings", "PreviousDefaultBrowser", "remembered when this browser becomes the default"},
    {"Settings", "EncryptStringItem", "Set Form Data dialog"},
    {"Settings", "FormMainPwd", "Set Form Data dialog"},
    {"Settings", "FormDataLetterKey", "key of older form data files, set by editing the file"},
    {"Settings", "FormPasswordLetterKey", "key of older form data files, set by editing the file"},
    {"Settings", "UseSC", "Quick Key dialog and its command"},
    {"Settings", "UseAlias", "alias command"},
    {"Settings", "DirectOpenFile", "remembered by the Open dialog"},
    {"Settings", "OpenInNew", "remembered by the Open dialog"},
    {"Shortcuts", "F2", "Quick Key dialog"},
    {"Shortcuts", "F3", "Quick Key dialog"},
    {"Shortcuts", "F4", "Quick Key dialog"},
    {"Shortcuts", "F5", "Quick Key dialog"},
    {"Shortcuts", "F6", "Quick Key dialog"},
    {"Shortcuts", "F7", "Quick Key dialog"},
    {"Shortcuts", "F8", "Quick Key dialog"},
    {"Shortcuts", "F9", "Quick Key dialog"},
    {"Shortcuts", "F10", "Quick Key dialog"},
    {"Shortcuts", "F11", "Quick Key dialog"},
    {"Shortcuts", "F12", "Quick Key dialog"},
    {"Shortcuts", "UseIeKey", "Quick Key dialog"},
    {"Settings", "SortSaveFolder", "the Auto Sort Save dialog's last folder"},
    {"LinkList", "top", "window geometry, written at exit"},
    {"LinkList", "left", "window geometry, written at exit"},
    {"LinkList", "width", "window geometry, written at exit"},
    {"LinkList", "height", "window geometry, written at exit"},
    {"Collector", "top", "window geometry, written at exit"},
    {"Collector", "left", "window geometry, written at exit"},
    {"Collector", "width", "window geometry, written at exit"},
    {"Collector", "height", "window geometry, written at exit"},
};

// Adds nothing to the fixture; it gives the tests the frame and its options controller.
class OptionsCoverageTest : public WindowManagerFixture {};

TEST_F(OptionsCoverageTest, EverySettingIsOnAPageOrListedAsFileOnly) {
    // Only the model's list of bound keys is used here; no page is edited.
    const auto model = frame().options().buildModel();
    const std::vector<SettingKey> bound = model->boundSettings();

    // A page control naming a key the settings do not have would edit nothing.
    for (const SettingKey& key : bound)
        EXPECT_NE(findSetting(key.key, key.section), nullptr) << key.section << "/" << key.key;

    // A descriptor counts as covered if any bound key or any kFileOnly entry resolves to this
    // exact descriptor; a setting that is both on a page and listed as file-only passes too.
    for (const SettingDescriptor& descriptor : settingDescriptors()) {
        const bool onPage =
            std::any_of(bound.begin(), bound.end(), [&descriptor](const SettingKey& key) {
                // Compared by address, so findSetting must return the entry inside
                // settingDescriptors() itself; a key that resolves to nothing gives nullptr and
                // never equals a descriptor's address.
                return findSetting(key.key, key.section) == &descriptor;
            });
        const bool fileOnly = std::any_of(std::begin(kFileOnly), std::end(kFileOnly),
                                          [&descriptor](const FileOnly& f) {
                                              return findSetting(f.key, f.section) == &descriptor;
                                          });
        // The message names section/key, so a newly added setting reports which one needs a page
        // or a kFileOnly line.
        EXPECT_TRUE(onPage || fileOnly)
            << descriptor.section << "/" << descriptor.key << " is on no page and not file-only";
    }
}

// Guards the table: a misspelt key or section would never match a descriptor in the test above and
// would sit in the list as a dead line.
TEST_F(OptionsCoverageTest, FileOnlyEntriesAreRealSettingsWithAReason) {
    for (const FileOnly& entry : kFileOnly) {
        EXPECT_NE(findSetting(entry.key, entry.section), nullptr) << entry.key;
        // A reason of five characters or fewer fails, so an empty or placeholder reason cannot
        // pass.
        EXPECT_GT(std::string(entry.reason).size(), 5u) << entry.key;
    }
}

}  // namespace
}  // namespace velvane
