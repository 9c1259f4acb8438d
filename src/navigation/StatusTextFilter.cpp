/*
 * Sorts status texts into engine messages and others by prefixes, fragments and where an address
 * starts, and remembers the last text it passed so that empty texts clear the bar only once.
 */
#include "navigation/StatusTextFilter.h"

namespace velvane {
namespace {

constexpr auto npos = std::string_view::npos;

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps its length, so a text shorter than the prefix just compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// Where an address starts in the text: "about:" at its start, else the first "://", else the
// first "mailto:", else the first "javascript:".
std::size_t addressMarker(std::string_view text) {
    if (startsWith(text, "about:")) return 0;
    for (std::string_view marker : {"://", "mailto:", "javascript:"})
        if (const auto at = text.find(marker); at != npos) return at;
    return npos;
}

}  // namespace

bool StatusTextFilter::looksLikeEngineMessage(std::string_view text) {
    if (startsWith(text, "Shortcut") || text == "Done") return true;
    for (std::string_view part : {"的快捷方式", "地址已", "项剩余", "remain"})
        if (text.find(part) != npos) return true;
    if (const auto marker = addressMarker(text); marker != npos && marker <= 10) return true;
    for (std::string_view prefix :
         {"正在", "完成", "完毕", "Wait", "Start", "Open", "Connect", "Find", "download", "Web"})
        if (startsWith(text, prefix)) return true;
    return false;
}

std::optional<std::string> StatusTextFilter::pass(const std::string& text, bool disScrollText) {
    if (disScrollText && !text.empty() && !looksLikeEngineMessage(text)) return std::nullopt;
    // A dropped text never reaches previous_, and a second empty text in a row is held back.
    if (text.empty() && previous_.empty()) return std::nullopt;
    previous_ = text;
    return text;
}

}  // namespace velvane
