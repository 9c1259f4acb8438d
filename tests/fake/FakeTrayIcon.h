#pragma once
#include <functional>
#include <string>

#include "platform/TrayIcon.h"

namespace velvane {

// A tray icon a test can press.
class FakeTrayIcon : public ITrayIcon {
  public:
    void show(const std::string& tip) override;
    void remove() override { shown_ = false; }
    bool shown() const override { return shown_; }
    void setHandlers(std::function<void()> leftPress, std::function<void()> rightPress) override;

    // Press the shown icon; false when it is not shown or nobody handles the press.
    bool pressLeft();
    bool pressRight();

    const std::string& tip() const { return tip_; }
    int showCount() const { return showCount_; }

  private:
    bool press(const std::function<void()>& handler);

    bool shown_ = false;
    std::string tip_;
    int showCount_ = 0;
    std::function<void()> leftPress_;
    std::function<void()> rightPress_;
};

}  // namespace velvane
