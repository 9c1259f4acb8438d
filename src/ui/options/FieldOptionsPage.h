#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ui/options/OptionField.h"
#include "ui/options/OptionsPage.h"

namespace velvane {

struct MenuItem;

// An option page described by a table of fields: each control shows the value of its setting,
// numbers, colours and texts are checked on OK, and only edited numbers and colours are
// written back, so a hand-edited value outside the page's range survives an unrelated change.
class FieldOptionsPage : public OptionsPage {
  public:
    FieldOptionsPage(std::string section, std::string caption, std::vector<OptionField> fields,
                     const AppSettings& settings);

    const std::vector<OptionField>& fields() const { return fields_; }
    const OptionField* field(int id) const;

    // Values by control id. Unknown ids read as empty and ignore writes.
    bool checked(int id) const;
    void setChecked(int id, bool on);
    // The position in the field's choices, and the stored value of that choice.
    int choiceIndex(int id) const;
    void setChoiceIndex(int id, int index);
    int choiceValue(int id) const;
    // False when the field has no choice with that value.
    bool setChoiceValue(int id, int value);
    const std::string& text(int id) const;
    void setText(int id, std::string text);

    // A control is enabled while the check box it depends on is ticked.
    virtual bool enabled(int id) const;
    // A button of the page was pressed. True when values changed, so the view shows them again.
    virtual bool press(int id);

    // Shows the settings' values again (a button may have changed them behind the page).
    void load(const AppSettings& settings);

    TranslatableDialog dialog(const Language& language) const override;
    std::optional<std::string> validate() const override;
    void store(AppSettings& edited) const override;
    std::vector<SettingKey> boundSettings() const override;

    // Every command of the main menu, "None" (0) first, for the pages that pick a command.
    static std::vector<OptionChoice> commandChoices(const std::vector<MenuItem>& mainMenu);
    // A stored colour (red in the low byte) as "#RRGGBB"; -1 (the built-in colour) as "".
    static std::string colourText(int colour);
    // "#RRGGBB" (or "RRGGBB") as a stored colour, "" as -1; nothing for anything else.
    static std::optional<int> parseColour(const std::string& text);
    // A whole decimal number with an optional sign, spaces around it allowed.
    static std::optional<int> parseNumber(const std::string& text);

  protected:
    struct Value {
        bool checked = false;
        int choice = 0;
        std::string text;
        std::string initialText;
    };
    Value* value(int id);
    const Value* value(int id) const;
    // The translated caption of a control without "&" and a trailing colon, for messages.
    std::string plainCaption(int id) const;

  private:
    std::string section_;
    std::string caption_;
    std::vector<OptionField> fields_;
    std::vector<Value> values_;
};

}  // namespace velvane
