#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "General" option page: tray icon and closing to it, exit questions, one instance, the
// start-up action and how restored pages load, the closed pages kept across runs, the hide/show
// hot key with its "Update" button, starting with the desktop and the language.
class GeneralOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogGeneralProp";
    enum Control {
        kShowTrayIcon = 1000,
        kMinimizeToTray,
        kCloseToTray,
        kCloseAllWhenCloseToTray,
        kConfirmExit,
        kConfirmExitDowning,
        kForbidMult,
        kStartupMode,
        kHotKeyHeading,
        kHotKeyControl,
        kHotKeyAlt,
        kHotKeyShift,
        kHotKeyKey,
        kHotKeyUpdate,
        kAutostart,
        kLanguage,
        kMenuLoadLastClose,
        kLazyRestore,
    };

    struct Environment {
        // The language files offered: "Default [English]" first, and the one in use.
        std::vector<std::string> languages;
        int languageInUse = 0;
        // Whether the program starts with the desktop, and whether that can be changed here.
        bool autostart = false;
        bool autostartAvailable = true;
        // Registers the hot key as the page shows it, asking and reporting as it goes; the page
        // then shows the settings' hot key, whatever the outcome.
        std::function<void(int modifiers, int virtualKey)> updateHotKey;
    };

    GeneralOptionsPage(const AppSettings& settings, Environment environment);

    bool press(int id) override;
    bool enabled(int id) const override;
    std::vector<SettingKey> boundSettings() const override;

    bool autostart() const { return checked(kAutostart); }
    bool autostartChanged() const { return autostart() != environment_.autostart; }
    int languageRow() const { return choiceIndex(kLanguage); }
    bool languageChanged() const { return languageRow() != environment_.languageInUse; }

    // The keys the hot key can be set to, "None" (0) first.
    static std::vector<OptionChoice> hotKeyChoices();

  private:
    void showHotKey();

    const AppSettings& settings_;
    Environment environment_;
};

}  // namespace velvane
