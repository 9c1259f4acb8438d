#pragma once
#include <string>
#include <vector>

#include "search/SearchEngineList.h"

namespace velvane {

// The search bar as the search logic drives it: the search box (an edit field whose drop-down
// list is the keyword history) and one button per engine with an icon.
class ISearchBarView {
  public:
    virtual ~ISearchBarView() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void focus() = 0;
    virtual bool hasFocus() const = 0;
    // The drop-down list's entries, in order.
    virtual void setItems(const std::vector<std::string>& items) = 0;
    // The engine buttons are made anew from the list (engines with an icon only); an icon that
    // cannot be read is reported so the engine loses it.
    virtual void setEngines(const SearchEngineList& engines) = 0;
};

// What lies under the point where something was dropped on the search bar.
struct SearchBarDropTarget {
    enum class Kind { Other, Engine, Highlight, Find };
    Kind kind = Kind::Other;
    int engine = -1;  // with Kind::Engine
};

}  // namespace velvane
