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

enum class ListFetchOutcome {
    Fetched,
    NotStarted,
    CannotName,  // the destination has no file address
    TooLarge,    // longer than maxBytes
    TimedOut,
    HttpStatus,  // detail: the status number
    Failed,      // detail: the engine's own words
};

struct ListFetchResult {
    ListFetchOutcome outcome = ListFetchOutcome::Failed;
    std::string detail;

    bool ok() const { return outcome == ListFetchOutcome::Fetched; }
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
