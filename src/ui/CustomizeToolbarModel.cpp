/*
 * Holds two lists of catalogue indexes for the toolbar dialog: current_ in bar order, and
 * available_ with the separator item first plus every button not in current_. setCurrent rebuilds
 * both from a stored order, and add and remove keep them complementary, so a button sits in
 * exactly one list while the separator item stays available and may appear in current_ any number
 * of times. The row equal to current_.size() is the end mark, which is never stored.
 */
#include "ui/CustomizeToolbarModel.h"

#include <algorithm>
#include <utility>

#include "app/language/Language.h"
#include "app/language/StringIds.h"

namespace velvane {

CustomizeToolbarModel::CustomizeToolbarModel(const std::vector<int>& current, ToolBarLook look)
    : look(look) {
    setCurrent(current);
}

void CustomizeToolbarModel::setCurrent(const std::vector<int>& buttons) {
    current_.clear();
    // A button stored twice is listed once: the dialog moves each button, it cannot copy one.
    for (int index : buttons) {
        // An index outside the catalogue becomes a separator rather than being dropped, so -3 or
        // kCount both turn into a separator row.
        if (index < 0 || index >= ToolBarCatalogue::kCount) index = ToolBarCatalogue::kSeparator;
        const bool button = !ToolBarCatalogue::at(index).separator();
        if (button && std::find(current_.begin(), current_.end(), index) != current_.end())
            continue;
        // Any separator entry of the catalogue is stored as kSeparator, so add and remove need to
        // compare against only that one value.
        current_.push_back(button ? index : ToolBarCatalogue::kSeparator);
    }
    available_ = {ToolBarCatalogue::kSeparator};
    for (int i = 0; i < ToolBarCatalogue::kCount; ++i)
        if (!ToolBarCatalogue::at(i).separator() &&
            std::find(current_.begin(), current_.end(), i) == current_.end())
            available_.push_back(i);
}

std::string CustomizeToolbarModel::caption(int index) {
    if (index < 0) return {};
    if (ToolBarCatalogue::at(index).separator()) return str(ids::ToolbarSeparator);
    return ToolBarCatalogue::label(index);
}

int CustomizeToolbarModel::add(int availableRow, int currentRow) {
    if (availableRow < 0 || availableRow >= static_cast<int>(available_.size())) return -1;
    // Any out-of-range target, -1 included, appends before the end mark; with 4 current buttons,
    // row 9 inserts at row 4.
    if (currentRow < 0 || currentRow > static_cast<int>(current_.size()))
        currentRow = static_cast<int>(current_.size());
    const int index = available_[static_cast<std::size_t>(availableRow)];
    current_.insert(current_.begin() + currentRow, index);
    // The separator item stays at available row 0, so it can be added again and again.
    if (index != ToolBarCatalogue::kSeparator) available_.erase(available_.begin() + availableRow);
    return currentRow;
}

bool CustomizeToolbarModel::remove(int currentRow) {
    // The end mark's row equals current_.size() and is refused like any other out-of-range row.
    if (currentRow < 0 || currentRow >= static_cast<int>(current_.size())) return false;
    const int index = current_[static_cast<std::size_t>(currentRow)];
    current_.erase(current_.begin() + currentRow);
    // A returned button goes to the end of the available list, not back to its catalogue position,
    // until setCurrent rebuilds the list.
    if (index != ToolBarCatalogue::kSeparator) available_.push_back(index);
    return true;
}

int CustomizeToolbarModel::moveUp(int currentRow) {
    // Row 0 cannot move up, and the end mark or any row past it comes back unchanged.
    if (currentRow <= 0 || currentRow >= static_cast<int>(current_.size())) return currentRow;
    std::swap(current_[static_cast<std::size_t>(currentRow)],
              current_[static_cast<std::size_t>(currentRow - 1)]);
    return currentRow - 1;
}

// With 3 current rows, row 1 moves to row 2, while row 2 stays where it is.
int CustomizeToolbarModel::moveDown(int currentRow) {
    // Neither the end mark nor the row just above it moves down.
    if (currentRow < 0 || currentRow + 1 >= static_cast<int>(current_.size())) return currentRow;
    std::swap(current_[static_cast<std::size_t>(currentRow)],
              current_[static_cast<std::size_t>(currentRow + 1)]);
    return currentRow + 1;
}

TranslatableDialog CustomizeToolbarModel::dialog() {
    using K = DialogControl::Kind;
    TranslatableDialog dialog{"DialogCustomize",
                              "Customize Toolbar",
                              {{kAvailableLabel, K::Static, "Available Toolbar Buttons:", {}, -1},
                               {kCurrentLabel, K::Static, "Current Toolbar Buttons:", {}, -1},
                               {kAdd, K::Button, "&Add >>", {}, -1},
                               {kRemove, K::Button, "<< &Remove", {}, -1},
                               {kMoveUp, K::Button, "Move &Up", {}, -1},
                               {kMoveDown, K::Button, "Move &Down", {}, -1},
                               {kReset, K::Button, "R&eset", {}, -1},
                               {kTextOptions, K::Static, "Text options:", {}, -1},
                               {kTextCombo,
                                K::Combo,
                                "",
                                {"No text labels", "Show text labels", "Selective text on right"},
                                -1},
                               {kIconOptions, K::Static, "Icon options:", {}, -1},
                               {kIconCombo, K::Combo, "", {"Large icons", "Small Icons"}, -1},
                               {kColorIcons, K::Check, "Use Color Icons", {}, -1},
                               {1, K::Button, "OK", {}, -1},
                               {2, K::Button, "Cancel", {}, -1}}};
    const Language& language = currentLanguage();
    // When the language is not enabled, the English texts above are kept as they are.
    if (language.enabled()) DialogTranslator(language).translate(dialog);
    return dialog;
}

void CustomizeToolbarModel::reset() {
    std::vector<int> all;
    for (int i = 0; i < ToolBarCatalogue::kCount; ++i) all.push_back(i);
    // Passing every index through setCurrent turns the catalogue's separator entries into
    // kSeparator rows and leaves no button available.
    setCurrent(all);
}

}  // namespace velvane
