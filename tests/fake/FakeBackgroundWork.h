#pragma once
#include <deque>
#include <functional>

#include "platform/BackgroundWork.h"

namespace velvane {

// Background work that runs only when the test says so, on the test's own thread.
class FakeBackgroundWork : public IBackgroundWork {
  public:
    void run(std::function<void()> work, std::function<void()> done) override;

    // Runs every job and its completion in order, including jobs they start; returns how many.
    int runAll();
    std::size_t waiting() const { return jobs_.size(); }

  private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };
    std::deque<Job> jobs_;
};

}  // namespace velvane
