#include "history/Frecency.h"

#include <algorithm>

namespace velvane {

int Frecency::recencyWeight(std::int64_t age) {
    constexpr std::int64_t kDay = 24 * 60 * 60;
    struct Bucket {
        std::int64_t days;
        int weight;
    };
    // Visits of the last days weigh most; a page not seen for months still counts a little.
    static constexpr Bucket kBuckets[] = {{4, 100}, {14, 70}, {31, 50}, {90, 30}};
    const std::int64_t days = std::max<std::int64_t>(age, 0) / kDay;
    for (const Bucket& bucket : kBuckets)
        if (days < bucket.days) return bucket.weight;
    return 10;
}

double Frecency::score(const HistoryPage& page, std::int64_t now) {
    const int visits = std::max(page.visitCount, 1) + kTypedWeight * page.typedCount;
    return static_cast<double>(visits) * recencyWeight(now - page.lastVisit);
}

}  // namespace velvane
