#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ListFetcher.h"

namespace velvane {

// Fetches that wait until the test answers them, in the order they were asked for.
class FakeListFetcher : public IListFetcher {
  public:
    void fetch(const ListFetchRequest& request, std::function<void(ListFetchResult)> done) override;

    std::size_t waiting() const { return pending_.size(); }
    const ListFetchRequest& request(std::size_t i) const { return pending_.at(i).request; }
    // Every address asked for so far, answered or not.
    const std::vector<std::string>& asked() const { return asked_; }

    // The oldest waiting fetch gets body written to its file and succeeds.
    void answer(const std::string& body);
    // The oldest waiting fetch fails as failure says, leaving partial (if any) in its file as a
    // download cut off half-way would.
    void fail(ListFetchResult failure, const std::string& partial = {});

  private:
    struct Pending {
        ListFetchRequest request;
        std::function<void(ListFetchResult)> done;
    };
    void finish(const std::string& body, ListFetchResult result);

    std::vector<Pending> pending_;
    std::vector<std::string> asked_;
};

}  // namespace velvane
