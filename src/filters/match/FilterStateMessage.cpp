/*
 * Turns a FilterState into one line-based ASCII text and reads it back strictly. The text is a
 * header, "switches a b", a counted "filter" list, a counted "unfilter" list and a "subscriptions"
 * line, and each of them ends in "\n". encode writes that order and parse demands it. Any
 * deviation, trailing text or thrown exception makes decode return the default state.
 */
#include "filters/match/FilterStateMessage.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/Guard.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

// The header must match in full, including its number, or the whole payload is refused.
constexpr std::string_view kHeader = "velvane-filter-state 2";

void appendEscaped(std::string& out, std::string_view entry) {
    for (char c : entry) {
        const auto byte = static_cast<unsigned char>(c);
        // "%" is escaped so decoding is unambiguous. Control bytes are escaped so an entry can
        // never break a line, and bytes from 0x7F up so the text stays ASCII.
        if (byte == '%' || byte < 0x20 || byte >= 0x7F) {
            out += '%';
            appendHex(out, byte);
        } else {
            out += c;
        }
    }
}

// Reads the payload line by line; every line must end with "\n".
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text_(text) {}

    std::optional<std::string_view> next() {
        const std::size_t end = text_.find('\n', position_);
        // A last piece without "\n" is never returned, so a cut-off payload fails.
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view line = text_.substr(position_, end - position_);
        position_ = end + 1;
        return line;
    }
    // parse uses this to refuse anything after the subscriptions line.
    bool atEnd() const { return position_ == text_.size(); }

  private:
    std::string_view text_;
    std::size_t position_ = 0;
};

std::optional<bool> parseSwitch(std::string_view text) {
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

// "<label> <count>" followed by count escaped entries.
std::optional<std::vector<std::string>> readList(LineReader& lines, std::string_view label) {
    const auto heading = lines.next();
    if (!heading || heading->size() <= label.size() + 1 ||
        heading->substr(0, label.size()) != label || (*heading)[label.size()] != ' ')
        return std::nullopt;
    // The heading must be the label, one space and at least one character. from_chars then refuses
    // signs, spaces and numbers too big for size_t.
    const std::string_view number = heading->substr(label.size() + 1);
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;

    // Nothing is reserved from the count, so an oversized count runs out of lines and fails
    // instead of allocating for it.
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const auto line = lines.next();
        if (!line) return std::nullopt;
        auto entry = strictPercentDecoded(*line);
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

// "subscriptions <generation>", followed by " <escaped image path>" when there is an image.
bool readSubscriptions(LineReader& lines, FilterState& state) {
    constexpr std::string_view kLabel = "subscriptions ";
    const auto line = lines.next();
    if (!line || !line->starts_with(kLabel)) return false;
    const std::string_view rest = line->substr(kLabel.size());
    // space is the first space, or the end of the line. "subscriptions 7" gives generation 7 and
    // no image; "subscriptions 7 x" also gives the image "x" once decoded.
    const std::size_t space = std::min(rest.find(' '), rest.size());
    std::uint64_t generation = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + space, generation);
    if (error != std::errc() || end != rest.data() + space) return false;
    state.subscriptionGeneration = generation;
    if (space == rest.size()) return true;
    auto path = strictPercentDecoded(rest.substr(space + 1));
    // encode writes the space only before a non-empty path, so an empty path after a space is
    // refused.
    if (!path || path->empty()) return false;
    state.subscriptionImage = std::move(*path);
    return true;
}

std::optional<FilterState> parse(std::string_view payload) {
    LineReader lines(payload);
    if (lines.next() != kHeader) return std::nullopt;
    const auto switches = lines.next();
    // The line must be exactly "switches X Y": 12 characters, with the switch characters at
    // positions 9 and 11.
    if (!switches || switches->size() != 12 || switches->substr(0, 9) != "switches " ||
        (*switches)[10] != ' ')
        return std::nullopt;
    const auto on = parseSwitch(switches->substr(9, 1));
    const auto record = parseSwitch(switches->substr(11, 1));
    if (!on || !record) return std::nullopt;

    FilterState state;
    state.contentFilterOn = *on;
    state.recordContentEvents = *record;
    auto filter = readList(lines, "filter");
    if (!filter) return std::nullopt;
    auto unfilter = readList(lines, "unfilter");
    if (!unfilter) return std::nullopt;
    state.contentFilter = std::move(*filter);
    state.contentUnfilter = std::move(*unfilter);
    if (!readSubscriptions(lines, state) || !lines.atEnd()) return std::nullopt;
    return state;
}

void appendList(std::string& out, std::string_view label, const std::vector<std::string>& entries) {
    out += label;
    out += ' ';
    out += std::to_string(entries.size());
    out += '\n';
    for (const std::string& entry : entries) {
        appendEscaped(out, entry);
        out += '\n';
    }
}

}  // namespace

std::string FilterStateMessage::encode(const FilterState& state) {
    std::string out(kHeader);
    out += "\nswitches ";
    out += state.contentFilterOn ? '1' : '0';
    out += ' ';
    out += state.recordContentEvents ? '1' : '0';
    out += '\n';
    appendList(out, "filter", state.contentFilter);
    appendList(out, "unfilter", state.contentUnfilter);
    out += "subscriptions ";
    out += std::to_string(state.subscriptionGeneration);
    // An empty image writes no space, which readSubscriptions reads back as no image.
    if (!state.subscriptionImage.empty()) {
        out += ' ';
        appendEscaped(out, state.subscriptionImage);
    }
    out += '\n';
    return out;
}

FilterState FilterStateMessage::decode(std::string_view payload) {
    try {
        if (auto state = parse(payload)) return std::move(*state);
    } catch (...) {
        Log::warning("FilterStateMessage::decode", currentFailure());
        // Out of memory on a huge payload: nothing is filtered rather than the process ending.
    }
    return {};
}

}  // namespace velvane
