#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutostartEntry.h"
#include "ui/options/OptionsModel.h"

namespace velvane {

class CMainFrame;
class CommandTable;
struct SettingDescriptor;

// The options dialog's command: builds the pages from the settings in memory, runs the dialog,
// and on OK stores what changed, writes only those keys, applies them at once and asks the
// general writer to save.
class OptionsController {
  public:
    // What the application object fills in; an empty hook is skipped.
    struct Hooks {
        std::function<void()> requestSettingsSave;
        std::function<void(int modifiers, int virtualKey)> updateHotKey;
        std::function<void(bool shown)> trayIconChanged;
        // The language was changed on the General page.
        std::function<void()> languageChanged;
    };

    explicit OptionsController(CMainFrame& frame);
    ~OptionsController();

    Hooks hooks;
    // The autostart entry the General page switches; without one the switch is disabled.
    std::optional<AutostartEntry> autostart;

    void registerCommands(CommandTable& commands);
    // The toolkit's dialog; until then the dialog is cancelled unseen.
    void setDialog(std::unique_ptr<IOptionsDialog> dialog);

    // Every page, showing the settings in memory.
    std::unique_ptr<OptionsModel> buildModel();
    // The command: the dialog, re-shown on the page of any value that cannot be stored.
    void open();
    // "Delete Keyword...": the dialog opened on the page of typed addresses and keywords.
    void openTypedEntries();
    // OK on a checked model: returns the settings that changed.
    std::vector<const SettingDescriptor*> apply(const OptionsModel& model);

  private:
    void run(OptionsModel& model);
    void applyEffects(const OptionsModel& model,
                      const std::vector<const SettingDescriptor*>& changed);

    CMainFrame& frame_;
    std::unique_ptr<IOptionsDialog> dialog_;
};

}  // namespace velvane
