#pragma once
#include <string>
#include <vector>

namespace velvane {

// One list of an option page with its Insert, Delete and Edit buttons, without a toolkit. The
// items are kept as shown; entries() gives them as the lists store them.
class FilterListEditor {
  public:
    // What Insert puts in, ready to be edited in place.
    static constexpr const char* kNewItem = "http://www.";

    explicit FilterListEditor(std::vector<std::string> items = {});

    const std::vector<std::string>& items() const { return items_; }
    int selected() const { return selected_; }
    // -1 or a row out of range selects nothing.
    void select(int row);

    // Appends kNewItem and selects it; returns its row, to be opened for editing.
    int insert();
    // Removes the selected item; the one after it (or the new last one) is selected.
    void removeSelected();
    // An edited text replaces the item of the row.
    void edit(int row, std::string text);

    // The items normalised, blank ones left out (a blank entry would end the stored list).
    std::vector<std::string> entries() const;

  private:
    std::vector<std::string> items_;
    int selected_ = -1;
};

}  // namespace velvane
