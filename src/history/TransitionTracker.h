#pragma once
#include <string>

#include "history/HistoryTransition.h"

namespace velvane {

// Follows one page view's navigations to tell how the page it commits was reached.
class TransitionTracker {
  public:
    // The address bar sends the view to an address the user typed or picked.
    void typedRequested() { typed_ = true; }
    // A top-level navigation of the view went ahead.
    void navigationAccepted(bool reload, bool redirect) {
        reload_ = reload_ || reload;
        redirect_ = redirect_ || redirect;
    }
    // A top-level page committed: how it was reached. The next navigation starts afresh.
    HistoryTransition committed(const std::string& url);

  private:
    bool typed_ = false;
    bool reload_ = false;
    bool redirect_ = false;
    std::string lastCommitted_;
};

}  // namespace velvane
