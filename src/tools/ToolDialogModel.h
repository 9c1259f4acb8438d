#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/language/DialogTranslator.h"
#include "tools/ExternalTool.h"
#include "tools/PluginIni.h"

namespace velvane {

// The "Set External Toolbar" dialog's behaviour on a copy of the tool list: the fields, the row
// operations, choosing a command and importing plug-in folders.
class ToolDialogModel {
  public:
    struct Fields {
        std::string name, command, parameters, folder;
        bool autoRun = false, autoStart = false, autoClose = false;
        bool operator==(const Fields&) const = default;
    };

    // Control ids of the dialog's texts.
    enum ControlId {
        kNameColumnId = 1200,
        kCommandColumnId,
        kNameId,
        kCommandId,
        kParameterId,
        kPathId,
        kAutoRunId,
        kAutoStartId,
        kAutoCloseId,
        kInsertId,
        kUpdateId,
        kDeleteId,
        kCleanId,
        kImportId,
        kUpId,
        kDownId,
    };
    static constexpr int kMostImported = 250;

    ToolDialogModel(ExternalToolList tools,
                    std::function<std::optional<PluginInfo>(const std::string&)> readPlugin);

    const ExternalToolList& tools() const { return tools_; }
    int selected() const { return selected_; }
    Fields fields;

    // Selecting a row fills the fields; -1 selects none.
    void select(int row);
    // The name edited in place in the list (trimmed).
    void rename(int row, const std::string& name);
    void setSelectedMark(int row, bool on);
    // Appends a tool from the fields; false (nothing added) for a name without a command that is
    // no separator and for empty fields.
    bool insert();
    bool update();
    void remove();
    void clearFields() { fields = {}; }
    void moveUp();
    void moveDown();
    // A file chosen with "...": the command in double quotes and the name from the plug-in or
    // the file name.
    void chooseCommand(const std::string& path);
    // Every subfolder of folder (but "default") holding a valid plugin.ini becomes a tool; the
    // number added.
    int importPlugins(const std::string& folder);
    // OK: the selected row takes the fields first; the list to keep.
    ExternalToolList accept();

    static TranslatableDialog dialog(const Language& language);

  private:
    std::optional<ExternalTool> toolFromFields() const;

    ExternalToolList tools_;
    std::function<std::optional<PluginInfo>(const std::string&)> readPlugin_;
    int selected_ = -1;
};

}  // namespace velvane
