/*
 * Backs the mouse options page. It fills one row list with the fixed button actions, read from
 * AppSettings through member pointers, followed by the gesture table's entries. It also fills a
 * command list flattened from the main menu. Select loads a row into the editable stroke field and
 * the picked command; appendStroke, removeStroke, insert, remove and moveSelected then edit the
 * list. The fixed rows stay first at their indexes, so store writes them back by position, while
 * table() returns only the gesture rows, in their shown order.
 */
#include "mouse/GestureOptionsPage.h"

#include <set>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "mouse/StrokeRecorder.h"

namespace velvane {
namespace {

// The settings of the fixed rows, in row order.
constexpr int AppSettings::*kFixedSettings[GestureOptionsPage::kFixedRows] = {
    &AppSettings::lButtonDown, &AppSettings::lDbClick,  &AppSettings::mButtonDown,
    &AppSettings::rButtonDown, &AppSettings::leftRight, &AppSettings::rightLeft};
// The order matches kFixedSettings and kFixedCaptions, so one index reaches a row's setting, key
// and caption.
constexpr const char* kFixedKeys[GestureOptionsPage::kFixedRows] = {
    "LButtonDown", "LDbClick", "MButtonDown", "RButtonDown", "LeftRight", "RightLeft"};
constexpr int kFixedCaptions[GestureOptionsPage::kFixedRows] = {
    ids::LeftClick,  ids::LeftDoubleClick, ids::MiddleClick,
    ids::RightClick, ids::LeftRightClick,  ids::RightLeftClick};

// A caption without its mnemonic marks and shortcut text.
std::string plain(const std::string& caption) {
    // Text from the tab on is dropped, and every '&' is erased. For example, "&Save\tCtrl+S"
    // becomes "Save".
    std::string text = caption.substr(0, caption.find('\t'));
    std::erase(text, '&');
    return text;
}

void collect(const std::vector<MenuItem>& items, const std::string& path, std::set<int>& seen,
             std::vector<OptionChoice>& out) {
    for (const MenuItem& item : items) {
        const std::string here =
            path.empty() ? plain(item.caption) : path + " \\ " + plain(item.caption);
        if (item.kind == MenuItem::Kind::Submenu) {
            collect(item.children, here, seen, out);
        } else if (item.kind == MenuItem::Kind::Command && item.id > 0 &&
                   seen.insert(item.id).second) {
            out.push_back({item.id, here});
        }
    }
}

}  // namespace

GestureOptionsPage::GestureOptionsPage(const AppSettings& settings, const GestureTable& table,
                                       const std::vector<MenuItem>& mainMenu)
    : showGesture_(settings.showGesture != 0), showTrail_(settings.showGestureTrail != 0) {
    for (int i = 0; i < kFixedRows; ++i)
        rows_.push_back({str(kFixedCaptions[i]), settings.*kFixedSettings[i]});
    for (const GestureEntry& entry : table.entries())
        rows_.push_back({entry.gesture, entry.command});
    // None comes first with command 0, and 0 is pre-seeded in seen so no menu item can repeat it.
    commands_.push_back({0, str(ids::None)});
    std::set<int> seen{0};
    collect(mainMenu, "", seen, commands_);
}

void GestureOptionsPage::select(std::optional<std::size_t> row) {
    // An out-of-range row counts as no selection, so the stroke field clears and the command
    // resets to 0.
    if (row && *row >= rows_.size()) row.reset();
    selected_ = row;
    field_ = row ? rows_[*row].name : std::string();
    picked_ = row ? rows_[*row].command : 0;
}

void GestureOptionsPage::appendStroke(char letter) {
    // Fixed rows are named by button, not by strokes, so their names cannot be edited.
    if (fixedSelected()) return;
    if (field_.size() >= StrokeRecorder::kMaxStrokes) return;
    // The same letter twice in a row is refused; with "UR", another 'R' leaves it as "UR".
    if (!field_.empty() && field_.back() == letter) return;
    field_ += letter;
}

void GestureOptionsPage::removeStroke() {
    if (fixedSelected() || field_.empty()) return;
    field_.pop_back();
}

bool GestureOptionsPage::insert() {
    // A name that matches an existing row, including a selected fixed row whose caption select put
    // in the field, only changes that row's command. Any other name is appended as a new gesture.
    if (field_.empty() || picked_ == 0) return false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].name == field_) {
            rows_[i].command = picked_;
            selected_ = i;
            return true;
        }
    }
    rows_.push_back({field_, picked_});
    selected_ = rows_.size() - 1;
    return true;
}

void GestureOptionsPage::remove() {
    if (!selected_) return;
    // A fixed row is cleared to 0 rather than erased, so later rows keep the indexes store relies
    // on.
    if (*selected_ < kFixedRows) {
        rows_[*selected_].command = 0;
        picked_ = 0;
        return;
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(*selected_));
    select(std::nullopt);
}

void GestureOptionsPage::moveSelected(int step) {
    // Only gesture rows move, and never into the fixed block or past the end; a step that would
    // land there is ignored.
    if (!selected_ || *selected_ < kFixedRows) return;
    const long to = static_cast<long>(*selected_) + step;
    if (to < kFixedRows || to >= static_cast<long>(rows_.size())) return;
    std::swap(rows_[*selected_], rows_[static_cast<std::size_t>(to)]);
    selected_ = static_cast<std::size_t>(to);
}

std::string GestureOptionsPage::localised(const std::string& letters) {
    // With no language enabled, the raw U/D/L/R letters are shown; otherwise each letter becomes
    // its translated word, and other characters pass through.
    if (!currentLanguage().enabled()) return letters;
    std::string out;
    for (char letter : letters) {
        switch (letter) {
            case 'U':
                out += str(ids::StrokeUp);
                break;
            case 'D':
                out += str(ids::StrokeDown);
                break;
            case 'L':
                out += str(ids::StrokeLeft);
                break;
            case 'R':
                out += str(ids::StrokeRight);
                break;
            default:
                out += letter;
        }
    }
    return out;
}

std::string GestureOptionsPage::shownName(std::size_t row) const {
    if (row >= rows_.size()) return {};
    // Fixed row names are already translated captions, while gesture names are stored as letters
    // and translated only for display.
    return row < kFixedRows ? rows_[row].name : localised(rows_[row].name);
}

GestureTable GestureOptionsPage::table() const {
    std::vector<GestureEntry> entries;
    // Display order becomes table order, so moveSelected changes the saved order of the gestures.
    for (std::size_t i = kFixedRows; i < rows_.size(); ++i)
        entries.push_back({rows_[i].name, rows_[i].command});
    return GestureTable(std::move(entries));
}

TranslatableDialog GestureOptionsPage::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{
        kSection,
        "Mouse Button Action and Gesture",
        {{kNameColumn, Kind::Static, str(ids::ColumnName), {}, -1},
         {kCommandColumn, Kind::Static, str(ids::ColumnCommand), {}, -1},
         {kUp, Kind::Button, localised("U"), {}, -1},
         {kDown, Kind::Button, localised("D"), {}, -1},
         {kLeft, Kind::Button, localised("L"), {}, -1},
         {kRight, Kind::Button, localised("R"), {}, -1},
         {kBack, Kind::Button, "X", {}, -1},
         {kNew, Kind::Button, "&New", {}, -1},
         {kInsert, Kind::Button, "&Insert", {}, -1},
         {kDelete, Kind::Button, "&Delete", {}, -1},
         {kShowGesture, Kind::Check, "Show Mouse Gesture in Status Bar", {}, -1},
         {kShowTrail, Kind::Check, "Show the Gesture's &Trail", {}, -1}}};
    // The controls are built with English captions and stroke words from localised, then
    // translated as a whole.
    DialogTranslator(language).translate(dialog);
    return dialog;
}

void GestureOptionsPage::store(AppSettings& edited) const {
    for (int i = 0; i < kFixedRows; ++i)
        edited.*kFixedSettings[i] = rows_[static_cast<std::size_t>(i)].command;
    edited.showGesture = showGesture_ ? 1 : 0;
    edited.showGestureTrail = showTrail_ ? 1 : 0;
}

std::vector<SettingKey> GestureOptionsPage::boundSettings() const {
    std::vector<SettingKey> keys;
    // These keys, all in the "Mouse" section, match the settings store writes: the fixed rows plus
    // both check boxes.
    for (const char* key : kFixedKeys) keys.push_back({"Mouse", key});
    keys.push_back({"Mouse", "ShowGesture"});
    keys.push_back({"Mouse", "ShowGestureTrail"});
    return keys;
}

}  // namespace velvane
