#pragma once
#include <string>
#include <vector>

#include "filters/subscriptions/Subscription.h"

namespace velvane {

// Where subscriptions live in the User folder: the list "Subscriptions.ini" (sections
// "Subscription1", "Subscription2", ...), the folder "Subscriptions" with each list's last good
// copy, and the compiled image of all of them that every web process maps ("filters.bin").
class SubscriptionStore {
  public:
    // userFolder ends with "/".
    explicit SubscriptionStore(std::string userFolder);

    std::vector<Subscription> load() const;
    bool save(const std::vector<Subscription>& subscriptions) const;

    // Ends with "/"; made when missing (owner only).
    std::string folder() const;
    std::string copyPath(const Subscription& subscription) const;
    std::string imagePath() const;
    // A file name no subscription uses yet.
    static std::string freeFileName(const std::vector<Subscription>& subscriptions);

  private:
    std::string userFolder_;
};

}  // namespace velvane
