/*
 * Builds the General page's fields and ties the hot key, autostart and language controls to the
 * Environment the caller passes in. The fields go to FieldOptionsPage together with the settings.
 * The constructor then fills the three controls that carry no setting key. The hot key boxes
 * mirror the modifiers and key in AppSettings. press builds a new pair from the boxes, hands it to
 * updateHotKey and reads the settings back, so the page shows whatever the callback kept.
 */
#include "app/GeneralOptionsPage.h"

#include "app/settings/AppSettings.h"
#include "platform/HotKey.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = GeneralOptionsPage;

std::vector<OptionField> generalFields(const GeneralOptionsPage::Environment& environment) {
    std::vector<OptionChoice> languages;
    // Each language's choice value is its row. So choiceIndex and languageInUse count the same
    // way, and row 0 is the first language the caller listed.
    for (std::size_t i = 0; i < environment.languages.size(); ++i)
        languages.push_back({static_cast<int>(i), environment.languages[i]});
    // Autostart has no section or key: the constructor sets it from environment_.autostart, and
    // autostart() reads it back.
    OptionField autostart{P::kAutostart, Kind::Check, "", "",
                          "Auto &Run VelvaneBrowser After Power On"};
    return {
        {P::kShowTrayIcon, Kind::Check, "Settings", "ShowTrayIcon", "Show &Tray Icon"},
        {P::kMinimizeToTray, Kind::Check, "Settings", "MinimizeToTray", "&Minimize to Tray"},
        {P::kCloseToTray, Kind::Check, "Settings", "CloseToTray", "C&lose to Tray"},
        {.id = P::kCloseAllWhenCloseToTray,
         .key = "CloseAllWhenCloseToTray",
         .caption = "Close All Pages When Close to Tray",
         .enabledBy = P::kCloseToTray},
        {P::kConfirmExit, Kind::Check, "Settings", "ConfirmExit", "Confirm &Exit"},
        {P::kConfirmExitDowning, Kind::Check, "Settings", "ConfirmExitDowning",
         "Confirm Exit While Pages Are &Downloading"},
        {P::kForbidMult, Kind::Check, "Settings", "ForbidMult", "&Forbid Multiple Instances"},
        {P::kStartupMode,
         Kind::Choice,
         "Settings",
         "StartupMode",
         "&Startup:",
         {{0, "Blank Page"},
          {1, "Home Page"},
          {2, "Last Visited"},
          {3, "Last Visited (Direct)"},
          {4, "Startup Favorites"},
          {5, "Startup Group"},
          {6, "None"}}},
        {P::kLazyRestore, Kind::Check, "Settings", "LazyRestore",
         "Restored Pages &Load When First Shown"},
        {P::kMenuLoadLastClose, Kind::Check, "Settings", "MenuLoadLastClose",
         "Save last closed page and auto load to menu when start"},
        {P::kHotKeyHeading, Kind::Heading, "", "", "Hot Key of Hide/Show VelvaneBrowser"},
        {P::kHotKeyControl, Kind::Check, "", "", "Ctrl"},
        {P::kHotKeyAlt, Kind::Check, "", "", "Alt"},
        {P::kHotKeyShift, Kind::Check, "", "", "Shift"},
        {P::kHotKeyKey, Kind::Choice, "", "", "&Key:", GeneralOptionsPage::hotKeyChoices()},
        {P::kHotKeyUpdate, Kind::Button, "", "", "&Update"},
        autostart,
        {P::kLanguage, Kind::Choice, "", "", "L&anguage:", languages},
    };
}

}  // namespace

// generalFields reads environment in the base initialiser, before environment_ takes it by move.
// The base class is built before any member, so the language list is still there when it is read.
GeneralOptionsPage::GeneralOptionsPage(const AppSettings& settings, Environment environment)
    : FieldOptionsPage(kSection, "General", generalFields(environment), settings),
      settings_(settings),
      environment_(std::move(environment)) {
    showHotKey();
    setChecked(kAutostart, environment_.autostart);
    setChoiceIndex(kLanguage, environment_.languageInUse);
}

// Values are the key codes passed to updateHotKey, and 0 means no key. Letters and digits use
// their character codes ('A' is 65, '0' is 48). F1 to F12 run from 0x6F + 1 = 0x70 up to 0x7B.
std::vector<OptionChoice> GeneralOptionsPage::hotKeyChoices() {
    std::vector<OptionChoice> keys{{0, "None"}, {192, "`"}};
    for (int letter = 'A'; letter <= 'Z'; ++letter)
        keys.push_back({letter, std::string(1, static_cast<char>(letter))});
    for (int digit = '0'; digit <= '9'; ++digit)
        keys.push_back({digit, std::string(1, static_cast<char>(digit))});
    for (int f = 1; f <= 12; ++f) keys.push_back({0x6F + f, "F" + std::to_string(f)});
    return keys;
}

// Reads the hot key from settings_, not from the boxes, so after press the page shows what
// updateHotKey actually stored.
void GeneralOptionsPage::showHotKey() {
    const int modifiers = settings_.showHideModifiers;
    setChecked(kHotKeyControl, (modifiers & HotKeyModifier::Control) != 0);
    setChecked(kHotKeyAlt, (modifiers & HotKeyModifier::Alt) != 0);
    setChecked(kHotKeyShift, (modifiers & HotKeyModifier::Shift) != 0);
    // A key the list does not name shows as "None".
    if (!setChoiceValue(kHotKeyKey, settings_.showHideKey)) setChoiceIndex(kHotKeyKey, 0);
}

// Only the Update button, and only with a callback set, is handled. Example: Ctrl and Shift
// checked with key 'A' sends Control|Shift and 65.
bool GeneralOptionsPage::press(int id) {
    if (id != kHotKeyUpdate || !environment_.updateHotKey) return false;
    int modifiers = 0;
    if (checked(kHotKeyControl)) modifiers |= HotKeyModifier::Control;
    if (checked(kHotKeyAlt)) modifiers |= HotKeyModifier::Alt;
    if (checked(kHotKeyShift)) modifiers |= HotKeyModifier::Shift;
    environment_.updateHotKey(modifiers, choiceValue(kHotKeyKey));
    showHotKey();
    return true;
}

// Autostart depends only on autostartAvailable. Every other id follows the base rules, including
// enabledBy.
bool GeneralOptionsPage::enabled(int id) const {
    if (id == kAutostart) return environment_.autostartAvailable;
    return FieldOptionsPage::enabled(id);
}

// Adds the four keys this page changes by other paths to the base list.
std::vector<SettingKey> GeneralOptionsPage::boundSettings() const {
    std::vector<SettingKey> keys = FieldOptionsPage::boundSettings();
    // The hot key is written by "Update", the language by OK through the language layer.
    keys.insert(keys.end(), {{"Settings", "ShowHideModifiers"},
                             {"Settings", "ShowHideKey"},
                             {"Settings", "UseLngFile"},
                             {"Settings", "LngFile"}});
    return keys;
}

}  // namespace velvane
