#include "history/TransitionTracker.h"

namespace velvane {

HistoryTransition TransitionTracker::committed(const std::string& url) {
    HistoryTransition transition = HistoryTransition::Link;
    if (redirect_) {
        transition = HistoryTransition::Redirect;
    } else if (typed_) {
        transition = HistoryTransition::Typed;
    } else if (reload_ || url == lastCommitted_) {
        // The engine does not always say it reloads (a refresh through a script, a form sent
        // to its own page); the same address committed again is the same page.
        transition = HistoryTransition::Reload;
    }
    typed_ = reload_ = redirect_ = false;
    lastCommitted_ = url;
    return transition;
}

}  // namespace velvane
