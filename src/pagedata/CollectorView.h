#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "pagedata/CollectorPage.h"
#include "platform/ScreenMetrics.h"

namespace velvane {

// What was dropped on the collector window.
struct CollectorDrop {
    std::string text;       // dropped text, or the address of a dropped link
    bool isLink = false;    // the text is a link's address
    std::string linkTitle;  // the link's own text, when it has one
    // Dropped files (local paths) or, for an image dragged out of a page, the image's address.
    std::vector<std::string> files;
};

// The collector window as the logic drives it: a tool window with three plain-text pages. The
// pages' texts live in the window while it exists; every text handed to it is valid UTF-8 without
// NUL characters. Offsets are byte offsets into text(page).
class ICollectorView {
  public:
    struct Selection {
        std::size_t start = 0;
        std::size_t end = 0;  // equal to start when only the caret is there
    };

    virtual ~ICollectorView() = default;

    // Position and size of the outer window.
    virtual void place(const Rect& rect) = 0;
    virtual Rect rect() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
    // 0 (invisible) to 255 (opaque).
    virtual void setOpacity(int alpha) = 0;

    // Brings a page to the front of the window (the window itself stays as it is).
    virtual void showPage(CollectorPage page) = 0;
    virtual CollectorPage shownPage() const = 0;

    virtual std::string text(CollectorPage page) const = 0;
    virtual void setText(CollectorPage page, const std::string& text) = 0;
    virtual std::size_t characterCount(CollectorPage page) const = 0;
    // Puts the caret at the end (or the start) of the page, scrolls it into view and inserts the
    // text there. The page refuses what would take it past its limit.
    virtual void insertText(CollectorPage page, bool atEnd, const std::string& text) = 0;
    virtual Selection selection(CollectorPage page) const = 0;
};

}  // namespace velvane
