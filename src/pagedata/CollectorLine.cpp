/*
 * Formats collector lines: a stamp from the local time, the stamped text, the page a kind goes to,
 * and whether the settings keep a kind.
 */
#include "pagedata/CollectorLine.h"

#include <cstdio>

#include "app/settings/AppSettings.h"

namespace velvane {

std::string CollectorLine::stamp(const LocalTime& time) {
    char text[64];
    // For example, March 7 at 9:05:02 gives "[03/07-09:05:02] ".
    std::snprintf(text, sizeof text, "[%02d/%02d-%02d:%02d:%02d] ", time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

std::string CollectorLine::stamped(const std::string& text, int kind, const std::string& stamp) {
    // A text-collector entry gets the stamp, a CR LF, then the text; every other kind gets the
    // stamp directly before the text.
    if (kind == CollectorKind::Text) return stamp.empty() ? text : stamp + "\r\n" + text;
    return stamp + text;
}

CollectorPage CollectorLine::target(int kind) {
    return kind == CollectorKind::Text ? CollectorPage::Text : CollectorPage::Output;
}

bool CollectorLine::kept(int kind, const AppSettings& settings) {
    switch (kind) {
        case CollectorKind::PopupFiltered:
            return settings.outputSaveFilter != 0;
        case CollectorKind::PageSaved:
            return settings.outputSavePage != 0;
        case CollectorKind::ImageSaved:
            return settings.outputSaveImg != 0;
        case CollectorKind::TextSaved:
            return settings.outputSaveText != 0;
        case CollectorKind::ContentFiltered:
            return settings.outputSaveUrlFilter != 0;
        // Kinds not listed here, the text collector's included, are always kept.
        default:
            return true;
    }
}

}  // namespace velvane
