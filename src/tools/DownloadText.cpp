/*
 * Turns byte counts, durations and a download's state into the short texts of the download list.
 */
#include "tools/DownloadText.h"

#include <cstdio>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "text/TextFunctions.h"

namespace velvane {

std::string byteSizeText(std::int64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    const char* units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    // Stops at TB: 1536 bytes gives 1.5 KB, while 5 * 1024^5 bytes stays at 5120.0 TB instead of
    // reading past the units array.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}

std::string durationText(std::int64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    if (seconds < 3600)
        return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
    // Hours drop the seconds: 7805 gives 2 h 10 min.
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
}

std::string downloadStatusText(const DownloadItem& item) {
    switch (item.state) {
        case DownloadState::Finished:
            return str(ids::DownloadFinished) + " \u2014 " + byteSizeText(item.received);
        case DownloadState::Failed:
            return str(ids::DownloadFailed);
        case DownloadState::Cancelled:
            return str(ids::DownloadCancelled);
        case DownloadState::Running:
            break;
    }
    std::string text = byteSizeText(item.received);
    if (item.total > 0) text += " / " + byteSizeText(item.total);
    // Until a speed is measured, neither speed nor time left appears; the time can still be
    // missing when the total is unknown.
    if (item.speed > 0) {
        text += ", " + byteSizeText(static_cast<std::int64_t>(item.speed)) + "/s";
        if (const auto left = item.secondsLeft(); left >= 0)
            text += ", " + replaceAll(str(ids::DownloadTimeLeft), "%1", durationText(left));
    }
    return text;
}

}  // namespace velvane
