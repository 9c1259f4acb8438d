/*
 * Runs background jobs on one worker thread in the order run() queues them and passes each job's
 * done callback to the GLib main loop through an idle source. A shared flag held only by the
 * object lets completions still queued after destruction do nothing. The destructor drops waiting
 * jobs, lets the running one finish, joins the worker and then releases the flag.
 */
#include "gtk/ThreadBackgroundWork.h"

#include <glib.h>

#include "platform/Guard.h"

namespace velvane {
namespace {

struct Completion {
    std::weak_ptr<bool> alive;
    std::function<void()> done;
};

gboolean complete(gpointer data) {
    auto* completion = static_cast<Completion*>(data);
    // A completion runs only while alive_ still exists.
    if (!completion->alive.expired() && completion->done)
        guard("ThreadBackgroundWork completion", [&] { completion->done(); });
    return G_SOURCE_REMOVE;
}

void freeCompletion(gpointer data) {
    delete static_cast<Completion*>(data);
}

}  // namespace

// worker_ is the last member, so the mutex, queue and flag exist before the thread starts.
ThreadBackgroundWork::ThreadBackgroundWork() : worker_([this] { loop(); }) {}

ThreadBackgroundWork::~ThreadBackgroundWork() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
    alive_.reset();
}

void ThreadBackgroundWork::run(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(work), std::move(done)});
    }
    wake_.notify_all();
}

void ThreadBackgroundWork::loop() {
    const std::weak_ptr<bool> alive = alive_;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // On stop, the loop leaves even if jobs remain queued.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        guard("ThreadBackgroundWork job", [&] {
            if (job.work) job.work();
        });
        // g_idle_add is the one call here that may come from any thread.
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &complete,
                        new Completion{alive, std::move(job.done)}, &freeCompletion);
    }
}

}  // namespace velvane
