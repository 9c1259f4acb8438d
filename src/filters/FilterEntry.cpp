/*
 * Turns what the user types as a list entry into what the lists store, and offers a starred form
 * for entries that no web address could match. normalise turns local paths into file: addresses.
 * webSuggestion looks at the text before the first star. It gives up when that text already starts
 * like an http or https address, could still grow into one, or names another scheme.
 */
#include "filters/FilterEntry.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "text/TextFunctions.h"

namespace velvane {

namespace {

// Compares byte by byte, passing each char through unsigned char so that tolower gets a valid
// value.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// "name:" at the start, as every address has ("about:", "file:"); "host:8080" is a host with
// its port, not a scheme.
bool hasScheme(std::string_view text) {
    const auto colon = text.find(':');
    // colon < 2 keeps a one-letter drive such as "C:" from counting as a scheme.
    if (colon == std::string_view::npos || colon < 2) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    const bool schemeCharacters = std::all_of(
        text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-'; });
    // "localhost:8080/x": the colon is at 9 and a digit follows, so this is a host with a port,
    // not a scheme.
    const bool portFollows =
        colon + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[colon + 1]));
    return schemeCharacters && !portFollows;
}

}  // namespace

std::string FilterEntry::normalise(std::string_view entry) {
    if (entry.find('*') != std::string_view::npos) return std::string(entry);
    const bool drivePath = entry.size() >= 2 && entry[1] == ':';
    if (drivePath) {
        std::string path(entry);
        std::replace(path.begin(), path.end(), '\\', '/');
        return "file:///" + path;
    }
    const bool posixPath = entry.size() >= 2 && entry[0] == '/' && entry[1] != '/';
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as not existing instead
    // of throwing.
    if (posixPath && std::filesystem::exists(std::filesystem::path(entry), error))
        return "file://" + std::string(entry);
    return std::string(entry);
}

std::optional<std::string> FilterEntry::webSuggestion(std::string_view entry) {
    const std::string_view text = trimmedView(entry, kSpacesAndTabs);
    if (text.empty() || text.front() == '*') return std::nullopt;
    // The text before the first star starts every address the entry matches.
    const std::string_view head = text.substr(0, text.find('*'));
    for (std::string_view web : {"http://", "https://"}) {
        // The second test catches a head the user is still typing: "http" or "https:/" is the
        // start of a web prefix, so the entry may match and no suggestion is made.
        if (startsWithIgnoringCase(head, web) || startsWithIgnoringCase(web, head))
            return std::nullopt;
    }
    if (hasScheme(head)) return std::nullopt;
    std::string suggestion = "*" + std::string(text);
    if (text.find('*') == std::string_view::npos) suggestion += '*';
    return suggestion;
}

}  // namespace velvane
