/*
 * Queues jobs and runs each one's work then done only when runAll is called.
 */
#include "fake/FakeBackgroundWork.h"

namespace velvane {

void FakeBackgroundWork::run(std::function<void()> work, std::function<void()> done) {
    jobs_.push_back({std::move(work), std::move(done)});
}

int FakeBackgroundWork::runAll() {
    int ran = 0;
    while (!jobs_.empty()) {
        // Popped before running, so jobs queued meanwhile land behind it and the same loop still
        // runs them.
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        if (job.work) job.work();
        if (job.done) job.done();
        ++ran;
    }
    return ran;
}

}  // namespace velvane
