/*
 * Keeps this run's downloads and works out their progress figures. add hands out increasing ids
 * and starts a speed sample for the item. progress stores the byte counts and, once half a second
 * has passed since that sample, folds the measured rate into a smoothed speed. end stops an item
 * and drops its sample. Each change calls onChanged, and percent, secondsLeft and summary only
 * read the stored fields.
 */
#include "tools/DownloadList.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velvane {
namespace {

// Speed samples closer together than this are gathered into one measurement.
constexpr double kSampleSeconds = 0.5;
// Weight of the newest measurement in the smoothed speed.
constexpr double kSmoothing = 0.3;

}  // namespace

std::string DownloadItem::name() const {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int DownloadItem::percent() const {
    if (state == DownloadState::Finished) return 100;
    if (total <= 0) return -1;
    // Multiplies before dividing so whole percents survive: 512 of 2048 gives 51200 / 2048 = 25.
    // The min keeps a count past the total at 100.
    return static_cast<int>(std::min<std::int64_t>(100, received * 100 / total));
}

std::int64_t DownloadItem::secondsLeft() const {
    if (state != DownloadState::Running || total <= 0 || speed <= 0) return -1;
    const std::int64_t left = std::max<std::int64_t>(0, total - received);
    // Rounds up: 1000 bytes left at 300 bytes/s is 3.33 s, shown as 4.
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(left) / speed));
}

int DownloadList::add(const std::string& url, const std::string& path, double now) {
    DownloadItem item;
    item.id = nextId_++;
    item.url = url;
    item.path = path;
    items_.push_back(item);
    samples_.push_back({item.id, now, 0});
    changed();
    return item.id;
}

void DownloadList::progress(int id, std::int64_t received, std::int64_t total, double now) {
    DownloadItem* item = findItem(id);
    if (!item || item->state != DownloadState::Running) return;
    item->received = received;
    // A zero or negative total becomes -1, the unknown-size marker that percent, secondsLeft and
    // summary test for.
    item->total = total > 0 ? total : -1;
    for (Sample& sample : samples_) {
        if (sample.id != id) continue;
        const double elapsed = now - sample.time;
        // Updates less than half a second after the sample leave the speed alone, so short bursts
        // do not make it jump.
        if (elapsed >= kSampleSeconds) {
            const double measured = static_cast<double>(received - sample.received) / elapsed;
            // The first measurement is taken as is; later ones weigh 30%. An old speed of 1000 and
            // a measured 2000 give 1300.
            item->speed = item->speed <= 0 ? measured
                                           : kSmoothing * measured + (1 - kSmoothing) * item->speed;
            sample = {id, now, received};
        }
    }
    changed();
}

void DownloadList::setPath(int id, const std::string& path) {
    if (DownloadItem* item = findItem(id)) {
        item->path = path;
        changed();
    }
}

void DownloadList::end(int id, DownloadState state) {
    DownloadItem* item = findItem(id);
    if (!item || item->state != DownloadState::Running) return;
    item->state = state;
    item->speed = 0;
    // A download that never gave its size takes the received count as its total once finished.
    if (state == DownloadState::Finished && item->total < 0) item->total = item->received;
    std::erase_if(samples_, [id](const Sample& sample) { return sample.id == id; });
    changed();
}

void DownloadList::clearEnded() {
    std::erase_if(items_,
                  [](const DownloadItem& item) { return item.state != DownloadState::Running; });
    changed();
}

const DownloadItem* DownloadList::find(int id) const {
    for (const DownloadItem& item : items_)
        if (item.id == id) return &item;
    return nullptr;
}

DownloadItem* DownloadList::findItem(int id) {
    return const_cast<DownloadItem*>(std::as_const(*this).find(id));
}

int DownloadList::runningCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const auto& item) {
        return item.state == DownloadState::Running;
    }));
}

DownloadSummary DownloadList::summary() const {
    DownloadSummary summary;
    std::int64_t received = 0;
    std::int64_t total = 0;
    for (const DownloadItem& item : items_) {
        if (item.state != DownloadState::Running) continue;
        ++summary.running;
        if (item.total > 0) {
            received += std::min(item.received, item.total);
            total += item.total;
        }
    }
    // Only running items of known size count, each capped at its total; with none of them, percent
    // stays -1.
    if (total > 0) summary.percent = static_cast<int>(received * 100 / total);
    return summary;
}

void DownloadList::changed() {
    if (onChanged) onChanged();
}

}  // namespace velvane
