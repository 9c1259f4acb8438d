#pragma once
#include <functional>
#include <string>

namespace velvane {

// The notification-area icon. Left press and right press are reported; the owner shows the menu.
class ITrayIcon {
  public:
    virtual ~ITrayIcon() = default;
    virtual void show(const std::string& tip) = 0;
    virtual void remove() = 0;
    virtual bool shown() const = 0;
    virtual void setHandlers(std::function<void()> leftPress, std::function<void()> rightPress) = 0;
};

}  // namespace velvane
