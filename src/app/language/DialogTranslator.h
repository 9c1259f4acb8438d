#pragma once
#include <string>
#include <vector>

namespace velvane {

class Language;

// A dialog as the language layer sees it, free of any toolkit: its language section, its title
// and the texts of its controls. A dialog view fills one from its widgets, has it translated and
// puts the texts back.
struct DialogControl {
    enum class Kind { Static, Button, Check, Group, Combo };
    static constexpr int kNoId = 65535;  // controls without an id of their own share this one

    int id = kNoId;
    Kind kind = Kind::Static;
    std::string text;
    std::vector<std::string> items;  // list of a combo box
    int selected = -1;               // selected item of a combo box, -1 for none
};

struct TranslatableDialog {
    std::string section;  // "Dialog" followed by the dialog's name, e.g. "DialogSelectLang"
    std::string caption;
    std::vector<DialogControl> controls;
};

// Replaces a dialog's texts with those of the language file: Caption from the dialog's section,
// controls with an id of 10 or more from the same section, standard buttons (ids 0 to 9: 1 OK,
// 2 Cancel, 9 Help) from [StringGeneral]. Does nothing while no language file is in use.
class DialogTranslator {
  public:
    explicit DialogTranslator(const Language& language) : language_(language) {}

    void translate(TranslatableDialog& dialog) const;

  private:
    void translateControl(DialogControl& control, const std::string& section) const;

    const Language& language_;
};

// The two small dialogs many commands share; their views use these ids and sections.
namespace standard_dialogs {
inline constexpr const char* kPasswordSection = "DialogPassword";
inline constexpr const char* kPasswordCaption = "Password";
inline constexpr int kPasswordPromptId = 1001;    // "Password:"
inline constexpr int kRememberPasswordId = 1002;  // "Remember the Password"

// The input dialog's prompt is set by each caller from the string table after translation, so
// only its caption and buttons come from the section.
inline constexpr const char* kInputSection = "DialogInput";
inline constexpr const char* kInputCaption = "Input";

TranslatableDialog passwordDialog();
TranslatableDialog inputDialog();
}  // namespace standard_dialogs

}  // namespace velvane
