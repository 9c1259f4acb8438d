#pragma once
#include <optional>
#include <string>
#include <vector>

#include "mouse/GestureTable.h"
#include "ui/MenuItem.h"
#include "ui/options/OptionField.h"
#include "ui/options/OptionsPage.h"

namespace velvane {

// The "Mouse Button Action and Gesture" option page: six fixed rows for the mouse-button
// actions, then one row per gesture; an edit field built from the stroke buttons, a command
// picker of menu paths, and the status-bar switch.
class GestureOptionsPage : public OptionsPage {
  public:
    static constexpr const char* kSection = "DialogGestureProp";
    static constexpr int kFixedRows = 6;
    enum Control {
        kNameColumn = 1000,
        kCommandColumn,
        kUp,
        kDown,
        kLeft,
        kRight,
        kBack,
        kNew,
        kInsert,
        kDelete,
        kShowGesture,
        kShowTrail,
    };

    struct Row {
        std::string name;  // a gesture's letters (U, D, L, R), or a fixed row's caption
        int command = 0;
        bool operator==(const Row&) const = default;
    };

    GestureOptionsPage(const AppSettings& settings, const GestureTable& table,
                       const std::vector<MenuItem>& mainMenu);

    const std::vector<Row>& rows() const { return rows_; }
    std::optional<std::size_t> selected() const { return selected_; }
    const std::string& field() const { return field_; }
    int pickedCommand() const { return picked_; }
    // The commands of the main menu as menu paths, "None" (0) first.
    const std::vector<OptionChoice>& commands() const { return commands_; }
    bool showGesture() const { return showGesture_; }
    void setShowGesture(bool on) { showGesture_ = on; }
    bool showTrail() const { return showTrail_; }
    void setShowTrail(bool on) { showTrail_ = on; }

    // Selecting a row shows its name and command; nothing selected clears both.
    void select(std::optional<std::size_t> row);
    void pickCommand(int command) { picked_ = command; }
    // The stroke buttons: append a letter (not a ninth, not the last one again), remove the last.
    // Nothing happens while a fixed row is selected.
    void appendStroke(char letter);
    void removeStroke();
    // "&New": nothing selected, empty field and command.
    void startNew() { select(std::nullopt); }
    // "&Insert": the row named like the field takes the command, or a new row is appended; it
    // becomes the selected row. False when the field or the command is empty.
    bool insert();
    // "&Delete": a gesture row goes, a fixed row is reset to none.
    void remove();
    // The spin control: the selected gesture row moves, never among the fixed rows.
    void moveSelected(int step);

    // A row's name as shown: fixed captions as they are, gesture letters localised.
    std::string shownName(std::size_t row) const;
    // Gesture letters in the language in use.
    static std::string localised(const std::string& letters);

    // The gestures of the rows after the fixed ones, for OK.
    GestureTable table() const;

    TranslatableDialog dialog(const Language& language) const override;
    void store(AppSettings& edited) const override;
    std::vector<SettingKey> boundSettings() const override;

  private:
    bool fixedSelected() const { return selected_ && *selected_ < kFixedRows; }

    std::vector<Row> rows_;
    std::vector<OptionChoice> commands_;
    std::optional<std::size_t> selected_;
    std::string field_;
    int picked_ = 0;
    bool showGesture_ = true;
    bool showTrail_ = true;
};

}  // namespace velvane
