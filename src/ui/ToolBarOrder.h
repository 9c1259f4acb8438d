#pragma once
#include <functional>
#include <optional>
#include <vector>

namespace velvane {

class SettingsStore;

// The stored button order of the main tool bar, section ToolBar: keys "B" + i (i from 0) hold
// catalogue indexes, -1 ends the list. A missing key stands for catalogue index i, so without
// the section the tool bar shows the whole catalogue in order; a value of 44 or more is shown
// as a separator.
class ToolBarOrder {
  public:
    // The indexes read for B0 .. B43 (nullopt: the key is missing), up to and including the
    // first -1.
    static std::vector<int> resolve(const std::function<std::optional<int>(int key)>& valueOf);
    static std::vector<int> read(const SettingsStore& store);
    // The buttons to show: the resolved indexes before the first negative one.
    static std::vector<int> shown(const std::vector<int>& resolved);
    // Replaces the section with the buttons in order and the -1 end.
    static bool write(const SettingsStore& store, const std::vector<int>& buttons);
};

}  // namespace velvane
