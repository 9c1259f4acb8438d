/*
 * Turns the history store's filtered pages into the side bar's day groups, and acts on rows named
 * by day and page index. refresh reads the pages again through HistoryFeature and regroups them at
 * the clock's local time. setFilter and remove both end in refresh, so days_ is rebuilt after each
 * change made here. Row actions look their rows up in days_ and hand the addresses on to the
 * feature or the store.
 */
#include "history/HistoryPanelModel.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "history/HistoryFeature.h"
#include "platform/PlatformServices.h"

namespace velvane {
namespace {

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int year, int month, int day) {
    // January and February count as the last months of the previous year, so a leap day falls at
    // the end of the counted year.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Worked through for 1970-01-01: year becomes 1969, era 4, yearOfEra 369, dayOfYear 306,
    // dayOfEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Rounds toward minus infinity, unlike plain division: floorDiv(-1, 86400) is -1, where -1 /
    // 86400 is 0, so a second before a midnight stays in the earlier day.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::string dayCaption(std::int64_t daysBack, int weekdayToday) {
    if (daysBack <= 0) return str(ids::HistoryToday);
    if (daysBack == 1) return str(ids::HistoryYesterday);
    if (daysBack < 7) {
        // The added 7 is needed because % of a negative number is negative in C++: weekdayToday 1
        // and daysBack 3 give ((-2 % 7) + 7) % 7 = 5.
        const int weekday = static_cast<int>(((weekdayToday - daysBack) % 7 + 7) % 7);
        return str(ids::WeekdaySunday + weekday);
    }
    return str(ids::HistoryOlder);
}

}  // namespace

HistoryPanelModel::HistoryPanelModel(HistoryFeature& history) : history_(history) {}

std::vector<HistoryDay> HistoryPanelModel::groupByDay(const std::vector<HistoryPage>& pages,
                                                      const LocalTime& now, std::int64_t nowEpoch) {
    // The local clock's distance from UTC, so that days start at local midnight.
    const std::int64_t localEpoch = daysFromCivil(now.year, now.month, now.day) * kDaySeconds +
                                    now.hour * 3600 + now.minute * 60 + now.second;
    // For example, a local clock reading 02:00 while UTC reads 00:00 gives an offset of 7200, so
    // local days start two hours earlier than UTC days.
    const std::int64_t offset = localEpoch - nowEpoch;
    const std::int64_t today = floorDiv(nowEpoch + offset, kDaySeconds);

    std::vector<HistoryDay> days;
    std::int64_t currentGroup = -1;
    for (const HistoryPage& page : pages) {
        const std::int64_t back = today - floorDiv(page.lastVisit + offset, kDaySeconds);
        // A visit later than now (negative back) counts as today, and every visit a week or more
        // back falls into group 7, captioned as older.
        const std::int64_t group = back < 7 ? std::max<std::int64_t>(back, 0) : 7;
        // A heading starts only when the group changes, so the pages must come newest first;
        // otherwise the same day would get two headings.
        if (days.empty() || group != currentGroup) {
            currentGroup = group;
            days.push_back({dayCaption(group, now.weekday), {}});
        }
        days.back().pages.push_back(page);
    }
    return days;
}

void HistoryPanelModel::setFilter(const std::string& text) {
    filter_ = text;
    refresh();
}

void HistoryPanelModel::refresh() {
    HistoryStore& store = history_.store();
    days_ = groupByDay(store.pages(filter_), history_.clock().localTime(), store.now());
}

const HistoryPage* HistoryPanelModel::pageAt(int day, int page) const {
    if (day < 0 || day >= static_cast<int>(days_.size())) return nullptr;
    const auto& pages = days_[static_cast<std::size_t>(day)].pages;
    if (page < 0 || page >= static_cast<int>(pages.size())) return nullptr;
    return &pages[static_cast<std::size_t>(page)];
}

std::vector<std::string> HistoryPanelModel::addresses(int day, int page) const {
    // Any negative page stands for the whole day.
    if (page >= 0) {
        const HistoryPage* found = pageAt(day, page);
        return found ? std::vector<std::string>{found->url} : std::vector<std::string>{};
    }
    std::vector<std::string> urls;
    if (day < 0 || day >= static_cast<int>(days_.size())) return urls;
    for (const HistoryPage& entry : days_[static_cast<std::size_t>(day)].pages)
        urls.push_back(entry.url);
    return urls;
}

void HistoryPanelModel::open(int day, int page, bool middleClick) {
    if (const HistoryPage* found = pageAt(day, page)) openAddress(found->url, middleClick);
}

void HistoryPanelModel::openAddress(const std::string& url, bool middleClick) {
    history_.openPage(url, middleClick);
}

void HistoryPanelModel::deletePage(int day, int page) {
    // A negative page is ignored, so deletePage never removes a whole day.
    if (page >= 0) remove(addresses(day, page));
}

void HistoryPanelModel::deleteDay(int day) {
    remove(addresses(day, -1));
}

void HistoryPanelModel::remove(const std::vector<std::string>& urls) {
    // An empty list changes nothing, so neither the store nor a refresh is touched.
    if (urls.empty()) return;
    history_.store().remove(urls);
    refresh();
}

}  // namespace velvane
