#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace velvane {

// A filter list to fetch by address into a file of the program's own.
struct ListFetchRequest {
    std::string address;
    std::string destination;     // written only by this fetch; removed again when it fails
    std::uint64_t maxBytes = 0;  // a longer answer is cut off and fails
    int timeoutSeconds = 0;      // a fetch still running then fails
};

struct ListFetchResult {
    bool ok = false;
    std::string error;  // what went wrong, for the user; empty when ok
};

// Fetches filter lists through the engine's network session, so the proxy the user set
// applies. Never shown among the user's downloads.
class IListFetcher {
  public:
    virtual ~IListFetcher() = default;
    // done runs once, later, on the user-interface thread.
    virtual void fetch(const ListFetchRequest& request,
                       std::function<void(ListFetchResult)> done) = 0;
};

}  // namespace velvane
