#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "filters/match/ContentFilterIndex.h"
#include "filters/match/FilterStateMessage.h"
#include "filters/match/NetworkFilter.h"

namespace velvane {

// The web process's copy of the program's filter state: the switches and the content index built
// from the lists. Each message from the program replaces it whole; until the first one (or with
// a broken one) nothing is filtered. Everything here runs on the web process's main thread.
class ExtensionFilterState {
  public:
    struct Snapshot {
        FilterState state;
        ContentFilterIndex index;
        // The subscriptions' compiled image, mapped from its file; null when there is none or
        // it was refused. Shared by the snapshots of one generation.
        std::shared_ptr<const NetworkFilter> subscriptions;
    };

    static ExtensionFilterState& instance();

    // A filter-state payload from the program.
    void replace(std::string_view payload);
    // The state in force; never null.
    std::shared_ptr<const Snapshot> current() const { return current_; }

    // The content lookup on any spelling of an address (lowercased here), whatever the switches.
    bool isAdContent(std::string_view address) const;

  private:
    ExtensionFilterState();

    std::shared_ptr<const Snapshot> current_;
};

}  // namespace velvane
