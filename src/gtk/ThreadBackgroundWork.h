#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/BackgroundWork.h"

namespace velvane {

// One worker thread that runs the jobs in the order they came; each job's completion is handed to
// the main loop. Jobs still waiting at the end are dropped, the running one is finished.
class ThreadBackgroundWork : public IBackgroundWork {
  public:
    ThreadBackgroundWork();
    ~ThreadBackgroundWork() override;
    ThreadBackgroundWork(const ThreadBackgroundWork&) = delete;
    ThreadBackgroundWork& operator=(const ThreadBackgroundWork&) = delete;

    void run(std::function<void()> work, std::function<void()> done) override;

  private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    // Completions queued on the main loop run only while this lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::thread worker_;
};

}  // namespace velvane
