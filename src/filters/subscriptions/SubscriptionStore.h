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
    // The skipped-rule samples of a list's last compile, one a line, beside its copy.
    std::string samplesPath(const Subscription& subscription) const;
    // What the image on disk was built from (the enabled copies' names, sizes and times), so a
    // start can take it as it is; empty when unknown.
    std::string imageSource() const;
    bool saveImageSource(const std::string& source) const;
    // A file name no subscription uses yet.
    static std::string freeFileName(const std::vector<Subscription>& subscriptions);

  private:
    std::string userFolder_;
};

}  // namespace velvane
