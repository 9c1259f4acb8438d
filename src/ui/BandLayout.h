#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/BarLayout.h"

namespace velvane {

class CommandTable;

// The bands of the main bar container (tool bar, address bar, search bar, the favorites and
// links bars, external tool bar, system bar), each named by its command id: their order from
// the stored BandBar section and whether each is shown, kept as the band's hidden style flag.
// The "&Toolbars" menu's items show and hide them.
class BandLayout {
  public:
    static constexpr int kHiddenStyle = 0x8;

    // The bands in their built-in order.
    static const std::vector<int>& builtInOrder();

    explicit BandLayout(std::string settingsFile);

    struct Hooks {
        // The toolkit lays the bands out again after bands().
        std::function<void()> apply;
    } hooks;

    // Reads BandBar: the stored bands that exist in stored order, then the others.
    void load();
    void registerCommands(CommandTable& commands);
    const std::vector<BandBarEntry>& bands() const { return bands_; }
    bool visible(int id) const;
    void setVisible(int id, bool visible);
    void toggle(int id) { setVisible(id, !visible(id)); }

  private:
    std::string settingsFile_;
    std::vector<BandBarEntry> bands_;
};

}  // namespace velvane
