/*
 * Queues fetch requests and completes them one at a time, oldest first, when the test answers or
 * fails them.
 */
#include "fake/FakeListFetcher.h"

#include <fstream>
#include <stdexcept>

namespace velvane {

void FakeListFetcher::fetch(const ListFetchRequest& request,
                            std::function<void(ListFetchResult)> done) {
    asked_.push_back(request.address);
    pending_.push_back({request, std::move(done)});
}

void FakeListFetcher::answer(const std::string& body) {
    finish(body, {ListFetchOutcome::Fetched, {}});
}

void FakeListFetcher::fail(ListFetchResult failure, const std::string& partial) {
    finish(partial, std::move(failure));
}

void FakeListFetcher::finish(const std::string& body, ListFetchResult result) {
    // Answering with nothing waiting is a test mistake and throws.
    if (pending_.empty()) throw std::logic_error("no fetch is waiting");
    Pending next = std::move(pending_.front());
    // Removed before done runs, so done may start a new fetch.
    pending_.erase(pending_.begin());
    // Truncates the destination even on failure, so a failure without partial text leaves an empty
    // file.
    std::ofstream(next.request.destination, std::ios::binary | std::ios::trunc) << body;
    next.done(std::move(result));
}

}  // namespace velvane
