/*
 * Parses request header text line by line into (name, value) pairs and silently drops malformed
 * lines. value looks up a name over that same parse, so it applies the same filtering and returns
 * the first match.
 */
#include "engine/HeaderLines.h"

#include <cctype>
#include <cstring>

#include "text/TextFunctions.h"

namespace velvane {

namespace {

bool isTokenChar(unsigned char c) {
    // The c != 0 test is needed because strchr would otherwise find the set's own terminator for a
    // zero byte.
    return std::isalnum(c) != 0 ||
           (c < 0x80 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != 0);
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> HeaderLines::parse(const std::string& headers) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::size_t start = 0;
    // A last line without LF ends at the end of the text. After a final CR LF, start reaches the
    // size and no empty line is produced.
    while (start < headers.size()) {
        std::size_t end = headers.find('\n', start);
        if (end == std::string::npos) end = headers.size();
        std::string line = headers.substr(start, end - start);
        // Only one trailing CR is removed, which is what lets CR LF and bare LF endings both work.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;

        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = trimmed(line.substr(0, colon), kSpacesAndTabs);
        bool validName = !name.empty();
        for (char c : name) validName = validName && isTokenChar(static_cast<unsigned char>(c));
        std::string value = trimmed(line.substr(colon + 1), kSpacesAndTabs);
        // A value that still holds a CR, such as "a\rb", or a NUL byte drops the whole line.
        bool validValue =
            value.find('\r') == std::string::npos && value.find('\0') == std::string::npos;
        if (validName && validValue) lines.emplace_back(name, value);
    }
    return lines;
}

std::string HeaderLines::value(const std::string& headers, const std::string& name) {
    for (const auto& [lineName, lineValue] : parse(headers)) {
        // Only the first match counts: for "X: 1\r\nx: 2" and name "X" the result is "1". An
        // absent header and an empty value both give an empty string.
        if (sameIgnoringCase(lineName, name)) return lineValue;
    }
    return {};
}

}  // namespace velvane
