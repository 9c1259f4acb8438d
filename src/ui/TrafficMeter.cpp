/*
 * Turns the kernel's interface byte table into received and sent counters per interface, picks one
 * interface, and keeps figures between readings. Callers parse the text, pick an interface, then
 * call read on each tick. speed formats the stored differences and total the last counters. Each
 * read replaces all three differences, so speeds cover only the latest interval.
 */
#include "ui/TrafficMeter.h"

#include <charconv>
#include <cstdio>

namespace velvane {
namespace {

// Also drops a trailing carriage return, for lines ending in "\r\n".
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The blank-separated unsigned numbers of s; nullopt when any field is not one.
std::optional<std::vector<std::uint64_t>> numbers(std::string_view s) {
    std::vector<std::uint64_t> values;
    s = trimmed(s);
    while (!s.empty()) {
        std::uint64_t value = 0;
        // The unsigned parse rejects a leading minus and treats numbers too large for 64 bits as
        // errors; either makes the whole line invalid.
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (error != std::errc()) return std::nullopt;
        const std::size_t used = static_cast<std::size_t>(end - s.data());
        // A number must end at a blank or at the end, so "12kB" is rejected rather than read as
        // 12.
        if (used < s.size() && s[used] != ' ' && s[used] != '\t') return std::nullopt;
        values.push_back(value);
        s = trimmed(s.substr(used));
    }
    return values;
}

}  // namespace

std::vector<InterfaceCounters> TrafficMeter::parseNetDev(std::string_view text) {
    constexpr std::size_t kReceivedField = 0;
    constexpr std::size_t kSentField = 8;
    std::vector<InterfaceCounters> all;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = trimmed(line.substr(0, colon));
        // Names holding a blank or '|' are header text, not interfaces.
        if (name.empty() || name.find_first_of(" |") != std::string_view::npos) continue;
        const auto fields = numbers(line.substr(colon + 1));
        // Needs at least nine numbers: the first is received bytes, the ninth sent bytes. Example:
        // "eth0: 100 2 0 0 0 0 0 0 300 4" gives 100 and 300.
        if (!fields || fields->size() <= kSentField) continue;
        all.push_back({std::string(name), (*fields)[kReceivedField], (*fields)[kSentField]});
    }
    return all;
}

std::optional<InterfaceCounters> TrafficMeter::pick(
    const std::vector<InterfaceCounters>& all,
    const std::function<bool(const std::string&)>& isUp) {
    for (const InterfaceCounters& counters : all)
        if (counters.name != "lo" && isUp(counters.name)) return counters;
    return std::nullopt;
}

std::uint64_t TrafficMeter::value(const InterfaceCounters& counters, Counter counter) {
    switch (counter) {
        case Counter::Received:
            return counters.received;
        case Counter::Sent:
            return counters.sent;
        case Counter::All:
            return counters.received + counters.sent;
    }
    // Reached only for a value outside the three enumerators.
    return 0;
}

void TrafficMeter::read(const std::optional<InterfaceCounters>& now) {
    for (int i = 0; i < 3; ++i) {
        const auto counter = static_cast<Counter>(i);
        // The first reading, another interface, or a counter that went back (the interface
        // was reset, or a 32-bit counter wrapped) give no difference rather than a huge one.
        const bool comparable = now && last_ && last_->name == now->name &&
                                value(*now, counter) >= value(*last_, counter);
        // Example: eth0 received 1000 last time and 3048 now, so the delta is 2048 bytes, which
        // speed shows as "2.00".
        delta_[i] = comparable ? value(*now, counter) - value(*last_, counter) : 0;
    }
    // An empty reading leaves last_ as it was, so totals keep showing.
    if (now) last_ = now;
}

std::string TrafficMeter::speed(Counter counter) const {
    return formatSpeed(static_cast<double>(delta_[static_cast<int>(counter)]) / 1024.0);
}

std::string TrafficMeter::total(Counter counter) const {
    // Before any reading the total is 0, shown as "0.00M".
    const std::uint64_t bytes = last_ ? value(*last_, counter) : 0;
    return formatTotal(static_cast<double>(bytes) / (1024.0 * 1024.0));
}

std::string TrafficMeter::formatSpeed(double kilobytes) {
    char buffer[64];
    // Two decimals below 10, one below 100, else none padded to four characters, e.g. 512.3 gives
    // " 512".
    const char* pattern = kilobytes < 10 ? "%.2f" : kilobytes < 100 ? "%.1f" : "%4.0f";
    std::snprintf(buffer, sizeof buffer, pattern, kilobytes);
    return buffer;
}

std::string TrafficMeter::formatTotal(double megabytes) {
    char buffer[64];
    // Same steps as speeds but without padding, e.g. 150.4 gives "150M".
    const char* pattern = megabytes < 10 ? "%.2fM" : megabytes < 100 ? "%.1fM" : "%.0fM";
    std::snprintf(buffer, sizeof buffer, pattern, megabytes);
    return buffer;
}

}  // namespace velvane
