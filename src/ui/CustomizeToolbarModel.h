#pragma once
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"
#include "ui/ToolBarCatalogue.h"

namespace velvane {

// The Customize Toolbar dialog's behaviour: the available buttons ("Separator" first, then every
// catalogue button not on the bar) and the current ones (the bar's order, followed by an end
// mark row that is not a button), the moves between them and the three look options.
class CustomizeToolbarModel {
  public:
    CustomizeToolbarModel(const std::vector<int>& current, ToolBarLook look);

    // Catalogue indexes; ToolBarCatalogue::kSeparator is the "Separator" item.
    const std::vector<int>& available() const { return available_; }
    const std::vector<int>& current() const { return current_; }
    // Rows of the current list, the end mark included.
    int currentRows() const { return static_cast<int>(current_.size()) + 1; }
    bool isEndMark(int row) const { return row == static_cast<int>(current_.size()); }
    // The text of a row: the button's label, "Separator" for a separator, "" for the end mark.
    static std::string caption(int index);

    // Inserts the available row before the current row (-1: before the end mark). A separator
    // stays available; a button leaves the available list. The row the item now has, -1 when
    // nothing moved.
    int add(int availableRow, int currentRow);
    // Removes a current row (not the end mark); a button goes back to the available list.
    bool remove(int currentRow);
    // Swaps a row with its neighbour; the row it moved to, or the same row when it cannot move.
    int moveUp(int currentRow);
    int moveDown(int currentRow);
    // The whole catalogue in catalogue order, as without a stored order.
    void reset();

    ToolBarLook look;

    // The dialog's texts by control, translated from section DialogCustomize.
    enum Control {
        kAvailableLabel = 1001,
        kCurrentLabel,
        kAdd,
        kRemove,
        kMoveUp,
        kMoveDown,
        kReset,
        kTextOptions,
        kTextCombo,
        kIconOptions,
        kIconCombo,
        kColorIcons,
    };
    static TranslatableDialog dialog();

  private:
    void setCurrent(const std::vector<int>& buttons);

    std::vector<int> available_;
    std::vector<int> current_;
};

}  // namespace velvane
