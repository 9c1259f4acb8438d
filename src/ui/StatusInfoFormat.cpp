/*
 * Expands the information field's format letter by letter, and formats a count of online seconds
 * as a clock.
 */
#include "ui/StatusInfoFormat.h"

#include <cstdio>

namespace velvane {

std::string formatStatusInfo(std::string_view format,
                             const std::function<std::string(char)>& valueOf) {
    std::string text;
    for (const char c : format) {
        if (c >= 'A' && c <= 'U') {
            text += valueOf(c);
        } else if (c < 'V' || c > 'Z') {
            text += c;
        }
    }
    return text;
}

std::string formatOnlineTime(long long seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[32];
    // For example, 90061 s (25 h 1 min 1 s) gives "01:01:01" because the hours wrap at 24.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buffer;
}

}  // namespace velvane
