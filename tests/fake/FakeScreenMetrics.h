#pragma once
#include "platform/ScreenMetrics.h"

namespace velvane {

// A 1920 × 1080 screen with a 40-pixel panel at the bottom unless a test sets otherwise.
class FakeScreenMetrics : public IScreenMetrics {
  public:
    Rect screen() const override { return screen_; }
    Rect workArea() const override { return workArea_; }
    int menuLineHeight() const override { return 16; }

    void set(Rect screen, Rect workArea);

  private:
    Rect screen_{0, 0, 1920, 1080};
    Rect workArea_{0, 0, 1920, 1040};
};

}  // namespace velvane
