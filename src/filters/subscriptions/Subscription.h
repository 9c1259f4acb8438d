#pragma once
#include <cstdint>
#include <string>

namespace velvane {

// A filter list the user subscribed to, in the common ad-block syntax.
struct Subscription {
    std::string title;
    std::string source;    // an http or https address, or the path of a local file
    std::string fileName;  // its copy in the subscriptions folder ("list3.txt")
    bool enabled = true;
    std::int64_t lastUpdate = 0;   // seconds since the epoch of the copy in use; 0: none yet
    std::int64_t lastAttempt = 0;  // of the last download, good or not
    std::uint32_t networkRules = 0;
    std::uint32_t cosmeticRules = 0;
    std::uint32_t skippedRules = 0;  // understood but not applied
    std::string error;               // why the last update failed; empty after a good one

    bool isAddress() const {
        return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
    }
};

}  // namespace velvane
