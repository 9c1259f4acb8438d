/*
 * Runs the history file's writes on a worker thread started in the constructor. The worker first
 * opens the file and leaves the outcome in opened_ for takeOpened. It then loops: waits for
 * changes, lets them gather, applies them as one batch outside the lock, and on failure puts them
 * back and waits the retry time. flush and the destructor coordinate with it through mutex_, the
 * wake_ and settled_ condition variables, and the flags openTried_, writing_, stuck_ and
 * stopping_.
 */
#include "history/HistoryWriter.h"

#include <utility>

#include "platform/Log.h"

namespace velvane {

HistoryWriter::HistoryWriter(Options options)
    : options_(std::move(options)), database_(options_.busyWait) {
    worker_ = std::thread(&HistoryWriter::run, this);
}

HistoryWriter::~HistoryWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the worker's wait predicates see it.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void HistoryWriter::queue(HistoryChange change) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(change));
        // A new change clears stuck_, so a flush waits for that change to be tried.
        stuck_ = false;
    }
    wake_.notify_all();
}

std::optional<HistoryWriter::Opened> HistoryWriter::takeOpened() {
    std::lock_guard lock(mutex_);
    // Leaves opened_ empty, so each outcome is taken only once.
    return std::exchange(opened_, std::nullopt);
}

void HistoryWriter::flush() {
    std::unique_lock lock(mutex_);
    wake_.notify_all();
    // Returns once the first open has been tried and either nothing is queued or being written, or
    // the last write failed.
    settled_.wait(lock, [this] { return openTried_ && ((queue_.empty() && !writing_) || stuck_); });
}

std::size_t HistoryWriter::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void HistoryWriter::open() {
    Opened outcome;
    outcome.result = database_.open(options_.path);
    // A Busy or Failed file is closed, so run opens it again before applying the next batch.
    if (database_.isOpen() && outcome.result != HistoryOpenResult::Busy &&
        outcome.result != HistoryOpenResult::Failed) {
        // A failed prune is only logged; the pages are still read.
        if (options_.pruneBefore > 0 && !database_.apply({PruneBefore{options_.pruneBefore}}))
            Log::warning("HistoryWriter", "old visits could not be pruned");
        outcome.pages = database_.pages();
    } else {
        database_.close();
        Log::warning("HistoryWriter", outcome.result == HistoryOpenResult::Busy
                                          ? "the history file is locked by another program"
                                          : "the history file cannot be opened");
    }
    std::lock_guard lock(mutex_);
    opened_ = std::move(outcome);
    openTried_ = true;
    settled_.notify_all();
}

void HistoryWriter::run() {
    open();
    std::unique_lock lock(mutex_);
    while (true) {
        // After a failed write, waits the retry time; the wait ends early when stopping.
        if (stuck_ && !stopping_) {
            wake_.wait_for(lock, options_.retry, [this] { return stopping_; });
            stuck_ = false;
        }
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // When stopping, the loop ends only once the queue is empty, so queued changes are still
        // written at exit.
        if (queue_.empty() && stopping_) break;
        if (!stopping_) {
            // Let a burst of changes gather into one transaction.
            wake_.wait_for(lock, options_.gather, [this] { return stopping_; });
        }
        // The queue is moved into a batch so that new changes can be queued while the lock is
        // released for the write.
        std::vector<HistoryChange> batch(std::make_move_iterator(queue_.begin()),
                                         std::make_move_iterator(queue_.end()));
        queue_.clear();
        writing_ = true;
        lock.unlock();

        // A reopen publishes a new outcome, which the store picks up through takeOpened.
        if (!database_.isOpen()) open();
        const bool written = database_.isOpen() && database_.apply(batch);

        lock.lock();
        writing_ = false;
        if (!written) {
            // Keep the changes, ahead of any that came meanwhile, and try again later.
            queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()),
                          std::make_move_iterator(batch.end()));
            stuck_ = true;
            // At exit a refused batch is not retried; flush and other waiters are released.
            if (stopping_) {
                Log::warning("HistoryWriter", "changes not written at exit: the file refused them");
                settled_.notify_all();
                break;
            }
        }
        settled_.notify_all();
    }
    settled_.notify_all();
}

}  // namespace velvane
