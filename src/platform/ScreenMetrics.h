#pragma once

namespace velvane {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

class IScreenMetrics {
  public:
    virtual ~IScreenMetrics() = default;
    virtual Rect screen() const = 0;
    // The screen less panels and docks.
    virtual Rect workArea() const = 0;
    // Height of one line of text in the menu font, in pixels.
    virtual int menuLineHeight() const = 0;
};

}  // namespace velvane
