#pragma once
#include <string>
#include <vector>

namespace velvane {

// The address bar as the address logic drives it: an edit field with a drop-down list of the
// typed addresses.
class IAddressBarView {
  public:
    virtual ~IAddressBarView() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void focus() = 0;
    virtual bool listOpen() const = 0;
    virtual void toggleList() = 0;
    // The drop-down list's entries, in order.
    virtual void setItems(const std::vector<std::string>& items) = 0;
    // Moves the keyboard focus into the active page.
    virtual void focusPage() = 0;
};

}  // namespace velvane
