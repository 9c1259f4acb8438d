#pragma once
#include <string>

#include "platform/ScreenMetrics.h"

namespace velvane {

class LinkListModel;

// The link list window as the logic drives it: a list with check boxes over the model's rows,
// a caption and a place on the screen. Ticks and the selection the user sets are reported to
// the model by the view itself.
class ILinkListView {
  public:
    virtual ~ILinkListView() = default;
    // Shows the window (restored when minimised) at rect, or maximised.
    virtual void show(const Rect& rect, bool maximized) = 0;
    virtual bool maximized() const = 0;
    virtual Rect rect() const = 0;
    // Refills the rows from the model.
    virtual void refill(const LinkListModel& model) = 0;
    // Shows the model's ticks again (after a tick command).
    virtual void showTicks(const LinkListModel& model) = 0;
    virtual void setCaption(const std::string& caption) = 0;
};

}  // namespace velvane
