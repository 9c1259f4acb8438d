/*
 * Keeps the in-memory index and the history file in step. Each recorded visit, title, removal or
 * clear updates the index at once, queues the same change for the writer and fires onChanged. The
 * constructor posts start, which builds the writer with its prune time and sets a repeating timer.
 * collect, run by that timer, merges the pages the writer read and stops polling once the outcome
 * is no longer Busy. Changes made before start wait in early_ and reach the writer in their order.
 */
#include "history/HistoryStore.h"

#include <algorithm>

#include "app/settings/AppSettings.h"
#include "platform/Clock.h"
#include "platform/Guard.h"
#include "platform/Scheduler.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;
constexpr int kCollectTimer = 1;
constexpr int kCollectPeriodMs = 200;

bool startsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

HistoryStore::HistoryStore(IScheduler& scheduler, IClock& clock, const AppSettings& settings,
                           std::string path, std::vector<std::string> ownFolders)
    : scheduler_(scheduler),
      clock_(clock),
      settings_(settings),
      path_(std::move(path)),
      ownFolders_(std::move(ownFolders)) {
    // The posted call may run after the store is gone; the destructor clears the shared flag, so
    // start is skipped then.
    scheduler_.post([this, alive = alive_] {
        if (*alive) start();
    });
}

HistoryStore::~HistoryStore() {
    *alive_ = false;
    // The timer is killed first so collect can no longer be called for a store being destroyed.
    scheduler_.killTimer({this, kCollectTimer});
    // The writer's destructor writes what is still queued.
    writer_.reset();
}

std::int64_t HistoryStore::now() const {
    return clock_.epochSeconds();
}

void HistoryStore::start() {
    // start may be called directly and again by the posted call; the second call does nothing.
    if (writer_) return;
    HistoryWriter::Options options;
    options.path = path_;
    // historyDays 0 keeps everything; 30 days prunes visits older than now minus 2592000 seconds.
    if (settings_.historyDays > 0)
        options.pruneBefore = now() - settings_.historyDays * kDaySeconds;
    writer_ = std::make_unique<HistoryWriter>(std::move(options));
    for (HistoryChange& change : early_) writer_->queue(std::move(change));
    early_.clear();
    // The index is pruned with the same bound, which also covers the visits recorded in memory
    // before start.
    if (settings_.historyDays > 0) index_.pruneBefore(now() - settings_.historyDays * kDaySeconds);
    scheduler_.setTimer({this, kCollectTimer}, kCollectPeriodMs,
                        [this] { guard("HistoryStore::collect", [this] { collect(); }); });
}

void HistoryStore::collect() {
    if (!writer_) return;
    auto opened = writer_->takeOpened();
    // Nothing new: the file is still being opened.
    if (!opened) return;
    // Pages read after a clear of this session are gone already.
    if (!loaded_) index_.merge(opened->pages);
    // A Busy outcome keeps the timer polling for a later outcome.
    if (opened->result != HistoryOpenResult::Busy) {
        loaded_ = true;
        scheduler_.killTimer({this, kCollectTimer});
    }
    if (onOpened) onOpened(opened->result);
    changed();
}

void HistoryStore::flush() {
    if (writer_) writer_->flush();
}

void HistoryStore::queue(HistoryChange change) {
    if (writer_) {
        writer_->queue(std::move(change));
    } else {
        early_.push_back(std::move(change));
    }
}

void HistoryStore::changed() {
    if (onChanged) onChanged();
}

bool HistoryStore::recordable(const std::string& url) const {
    const std::string lowered = lowerAscii(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    if (startsWith(lowered, "http://") || startsWith(lowered, "https://") ||
        startsWith(lowered, "ftp://"))
        return true;
    if (!startsWith(lowered, "file://")) return false;
    const std::string path = url.substr(7);
    return std::none_of(ownFolders_.begin(), ownFolders_.end(), [&](const std::string& folder) {
        // An empty folder is skipped, since it would be a prefix of every path.
        return !folder.empty() && startsWith(path, folder);
    });
}

void HistoryStore::recordVisit(const std::string& url, HistoryTransition transition) {
    if (!settings_.rememberHistory || !recordable(url)) return;
    // The title stays empty, which leaves the page's title alone; titles arrive later through
    // recordTitle.
    VisitRecord visit{.url = url, .time = now(), .transition = transition};
    index_.recordVisit(visit);
    queue(std::move(visit));
    changed();
}

void HistoryStore::recordTitle(const std::string& url, const std::string& title) {
    const HistoryPage* page = index_.find(url);
    // Only pages already in the index get a title; an empty or unchanged title queues nothing.
    if (!page || title.empty() || page->title == title) return;
    index_.setTitle(url, title);
    queue(TitleChange{url, title});
    changed();
}

std::vector<std::string> HistoryStore::completions(const std::string& typed) const {
    return index_.complete(typed, now(), kCompletionLimit);
}

std::vector<HistoryPage> HistoryStore::pages(const std::string& text) const {
    return index_.search(text);
}

void HistoryStore::remove(const std::vector<std::string>& urls) {
    if (urls.empty()) return;
    index_.remove(urls);
    queue(RemovePages{urls});
    changed();
}

void HistoryStore::clear() {
    index_.clear();
    // Marks the history loaded so that pages the file yields later are not merged back into the
    // emptied index.
    loaded_ = true;
    queue(ClearAll{});
    changed();
}

}  // namespace velvane
