/*
 * Reads system figures from kernel text files and the interface list. Traffic and memory come from
 * whole-file reads handed to the static parsers parseNetDev and parseMemInfo. Interface state
 * comes from each interface's flags and operstate files, and local IPv4 addresses come from
 * getifaddrs. The parsers share two helpers: one splits text into lines, the other reads a line's
 * blank-separated unsigned fields. Every call reads afresh and keeps no state beyond the three
 * paths, so tests can feed the parsers text directly.
 */
#include "platform/ProcSystemFigures.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "text/TextFunctions.h"

namespace velvane {

namespace {

// The files under /proc report no size, so read them as a stream.
std::optional<std::string> readWhole(const std::string& path) {
    // Returns nullopt only when the file cannot be opened; a file that opens but yields nothing
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The trimming set for names and values; '\n' is absent because forEachLine has already cut lines
// at it.
constexpr std::string_view kBlanks = " \t\r";

// Splits on blanks and reads each field as an unsigned number; nullopt on any other field.
std::optional<std::vector<std::uint64_t>> numbers(std::string_view s) {
    std::vector<std::uint64_t> values;
    std::size_t pos = 0;
    while (pos < s.size()) {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
        if (pos >= s.size()) break;
        std::uint64_t value = 0;
        const char* begin = s.data() + pos;
        const char* end = s.data() + s.size();
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // A field must end at the text's end or at a blank. A sign, trailing letters or an
        // over-large value make the whole text unusable; example: " 5 7\r" gives {5, 7}, while
        // "5x" gives nullopt.
        if (ec != std::errc() || (ptr != end && *ptr != ' ' && *ptr != '\t' && *ptr != '\r'))
            return std::nullopt;
        values.push_back(value);
        pos = static_cast<std::size_t>(ptr - s.data());
        // A '\r' right after a number is stepped over, so the next pass starts at the following
        // field.
        if (pos < s.size() && s[pos] == '\r') ++pos;
    }
    // Empty or all-blank text yields an empty vector, not nullopt, so callers check the count.
    return values;
}

// Calls fn once per '\n'-separated line, without the newline. A trailing newline adds no empty
// last line, but blank lines inside reach fn as empty views.
template <typename Fn>
void forEachLine(std::string_view text, Fn&& fn) {
    while (!text.empty()) {
        const auto newline = text.find('\n');
        fn(text.substr(0, newline));
        if (newline == std::string_view::npos) break;
        text.remove_prefix(newline + 1);
    }
}

}  // namespace

ProcSystemFigures::ProcSystemFigures(std::string netDevPath, std::string memInfoPath,
                                     std::string netClassFolder)
    : netDevPath_(std::move(netDevPath)),
      memInfoPath_(std::move(memInfoPath)),
      netClassFolder_(std::move(netClassFolder)) {}

std::optional<std::string> ProcSystemFigures::netDevText() const {
    return readWhole(netDevPath_);
}

bool ProcSystemFigures::interfaceUp(const std::string& name) const {
    // The name comes from a kernel table; still, it must not lead out of the folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    // The flags file holds hexadecimal text such as "0x1003"; stoul with base 16 accepts the 0x
    // prefix and stops at the newline.
    const auto flags = readWhole(netClassFolder_ + name + "/flags");
    if (!flags) return false;
    unsigned long value = 0;
    try {
        value = std::stoul(*flags, nullptr, 16);
    } catch (const std::exception&) {
        return false;
    }
    // IFF_UP alone is not enough: an operstate of "down" still counts as not up, while a missing
    // operstate file leaves the answer at up.
    if ((value & IFF_UP) == 0) return false;
    const auto state = readWhole(netClassFolder_ + name + "/operstate");
    return !state || trimmedView(*state, " \t\r\n") != "down";
}

std::vector<std::string> ProcSystemFigures::localAddresses() const {
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    // A failing getifaddrs gives an empty list rather than an error.
    if (getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Only entries carrying an IPv4 address are kept. The list has one entry per address, so
        // an interface with two addresses contributes two.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) addresses.emplace_back(text);
    }
    freeifaddrs(list);
    return addresses;
}

std::optional<TrafficCounters> ProcSystemFigures::traffic() const {
    const auto text = readWhole(netDevPath_);
    if (!text) return std::nullopt;
    return parseNetDev(*text);
}

std::optional<MemoryStatus> ProcSystemFigures::memory() const {
    const auto text = readWhole(memInfoPath_);
    if (!text) return std::nullopt;
    return parseMemInfo(*text);
}

std::optional<TrafficCounters> ProcSystemFigures::parseNetDev(std::string_view text) {
    // Each interface line: "  name: rx-bytes rx-packets ... (8 receive fields) tx-bytes ...".
    constexpr std::size_t kReceivedField = 0;
    constexpr std::size_t kSentField = 8;
    bool anyInterface = false;
    TrafficCounters sum;
    forEachLine(text, [&](std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        const std::string_view name = trimmedView(line.substr(0, colon), kBlanks);
        // A name holding '|' is a column header of the table, not an interface.
        if (name.empty() || name.find('|') != std::string_view::npos) return;
        const auto fields = numbers(line.substr(colon + 1));
        // With nine or fewer numbers there is no transmit-bytes field, so the line is skipped.
        if (!fields || fields->size() <= kSentField) return;
        anyInterface = true;
        // Loopback still counts as an interface, so a table listing only "lo" yields zero counters
        // rather than nullopt.
        if (name == "lo") return;
        sum.bytesReceived += (*fields)[kReceivedField];
        sum.bytesSent += (*fields)[kSentField];
    });
    if (!anyInterface) return std::nullopt;
    return sum;
}

std::optional<MemoryStatus> ProcSystemFigures::parseMemInfo(std::string_view text) {
    std::optional<std::uint64_t> total, available, free, buffers, cached;
    forEachLine(text, [&](std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        const std::string_view key = trimmedView(line.substr(0, colon), kBlanks);
        std::string_view rest = trimmedView(line.substr(colon + 1), kBlanks);
        std::uint64_t multiplier = 1;
        // Values ending in " kB" are scaled by 1024; example: "MemTotal: 8000000 kB" becomes
        // 8192000000 bytes. Lines without the unit are taken as plain numbers.
        if (rest.size() > 3 && rest.substr(rest.size() - 3) == " kB") {
            rest = trimmedView(rest.substr(0, rest.size() - 3), kBlanks);
            multiplier = 1024;
        }
        const auto values = numbers(rest);
        // Lines with no number or with several numbers are ignored. A key that appears again
        // overwrites its earlier value.
        if (!values || values->size() != 1) return;
        const std::uint64_t bytes = values->front() * multiplier;
        if (key == "MemTotal")
            total = bytes;
        else if (key == "MemAvailable")
            available = bytes;
        else if (key == "MemFree")
            free = bytes;
        else if (key == "Buffers")
            buffers = bytes;
        else if (key == "Cached")
            cached = bytes;
    });
    // A missing or zero total gives nullopt, which also keeps the division below from dividing by
    // zero.
    if (!total || *total == 0) return std::nullopt;
    if (!available) {
        if (!free) return std::nullopt;
        // The older-kernel estimate; example: MemFree 1 GiB, Buffers 0.5 GiB and no Cached line
        // gives 1.5 GiB available.
        available = *free + buffers.value_or(0) + cached.value_or(0);
    }
    MemoryStatus status;
    status.totalBytes = *total;
    // Clamped so that used cannot wrap below zero when the available figure exceeds the total.
    status.availableBytes = std::min(*available, *total);
    const std::uint64_t used = status.totalBytes - status.availableBytes;
    // In whole percent, truncated, as the platform counts it.
    const std::uint64_t load = used <= std::numeric_limits<std::uint64_t>::max() / 100
                                   ? used * 100 / status.totalBytes
                                   : used / (status.totalBytes / 100);
    status.loadPercent = static_cast<int>(load);
    return status;
}

}  // namespace velvane
