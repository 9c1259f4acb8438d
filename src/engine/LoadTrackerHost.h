#pragma once
// What the load tracker needs of the engine adapter: a few reads of the engine's state and the
// asynchronous page queries whose answers feed the tracker again.
#include <functional>
#include <string>

namespace velvane {

struct HistoryState {
    bool canGoBack = false;
    bool canGoForward = false;
};

class ILoadTrackerHost {
  public:
    virtual ~ILoadTrackerHost() = default;
    // The title the engine shows for the page now, empty while it knows none.
    virtual std::string pageTitle() const = 0;
    virtual HistoryState historyState() const = 0;
    // Asks the page for its title; done runs later with it, or never when the page cannot be
    // asked. Never calls done before returning.
    virtual void readTitle(std::function<void(const std::string&)> done) = 0;
    // done runs once everything the page sent before has arrived. Never before returning.
    virtual void afterPageMessages(std::function<void()> done) = 0;
    // Answers a navigation the tracker held back (NavigationAnswer::heldId).
    virtual void answerHeld(unsigned heldId, bool go) = 0;
    // A new document was committed: what was known of the old one is gone.
    virtual void documentChanged() = 0;
    // The scripts lent to a POST form page go back to the page's own setting.
    virtual void scriptsReturned() = 0;
};

}  // namespace velvane
