#pragma once
#include "platform/ScreenMetrics.h"

namespace velvane {

// The primary monitor (the first one when none is marked primary), in desktop coordinates.
class GtkScreenMetrics : public IScreenMetrics {
  public:
    Rect screen() const override;
    Rect workArea() const override;
    int menuLineHeight() const override;
};

}  // namespace velvane
