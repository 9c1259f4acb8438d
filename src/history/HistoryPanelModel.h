#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "history/HistoryPage.h"
#include "platform/Clock.h"

namespace velvane {

class HistoryFeature;

// The pages of one day of the side bar ("Today", "Yesterday", a weekday, or "Older").
struct HistoryDay {
    std::string caption;
    std::vector<HistoryPage> pages;
};

// The History side bar: the pages grouped by the day of their last visit, newest first, under
// an optional search over address and title. Rows are named by day and page index.
class HistoryPanelModel {
  public:
    explicit HistoryPanelModel(HistoryFeature& history);

    // Groups the pages by the local day of their last visit; now is the local time at
    // nowEpoch (seconds since the epoch). Days of the last week are named, older ones share
    // one group.
    static std::vector<HistoryDay> groupByDay(const std::vector<HistoryPage>& pages,
                                              const LocalTime& now, std::int64_t nowEpoch);

    void setFilter(const std::string& text);
    const std::string& filter() const { return filter_; }
    // Reads the history again (after a change, or when the side bar opens).
    void refresh();
    const std::vector<HistoryDay>& days() const { return days_; }

    void open(int day, int page, bool middleClick);
    void deletePage(int day, int page);
    void deleteDay(int day);

    // The address of a page, or those of a whole day when page is -1: a menu keeps them, as
    // the rows may change while it is open.
    std::vector<std::string> addresses(int day, int page) const;
    void openAddress(const std::string& url, bool middleClick);
    void remove(const std::vector<std::string>& urls);

  private:
    const HistoryPage* pageAt(int day, int page) const;

    HistoryFeature& history_;
    std::string filter_;
    std::vector<HistoryDay> days_;
};

}  // namespace velvane
