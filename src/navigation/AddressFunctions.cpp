/*
 * Classifies and rewrites address-bar texts with plain byte tests on prefixes, separators and a
 * few top-level domains, never touching network or disk. The predicates build on one another:
 * isLocalPath feeds isAddressLike, isBareWord and isLocalFolder, and isAddressLike feeds
 * isSearchText and rootPage. parentPage strips one path component at a time and, once only a bare
 * host is left, hands over to domainUp; rootPage repeats parentPage until it stops changing.
 * siteName, addressZone and bareDomain each work alone on a copy of their input.
 */
#include "navigation/AddressFunctions.h"

#include <algorithm>
#include <array>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

constexpr std::size_t npos = std::string::npos;

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool hasAsciiLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isAsciiLetter);
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The next domain up of a bare http or https host: "http://news.example.com/" gives
// "http://www.example.com/". Empty when there is none.
std::string domainUp(const std::string& address) {
    using F = AddressFunctions;
    std::string_view scheme;
    if (F::startsWith(address, "http://") && !F::startsWith(address, "http://www.")) {
        scheme = "http://";
    } else if (F::startsWith(address, "https://") && !F::startsWith(address, "https://www.")) {
        scheme = "https://";
    } else {
        return {};
    }

    std::size_t split = npos;
    constexpr std::array kTopLevel = {".com/", ".net/", ".org/", ".edu/",
                                      ".com",  ".net",  ".org",  ".edu"};
    const bool endsInTopLevel =
        std::any_of(kTopLevel.begin(), kTopLevel.end(),
                    [&](const char* end) { return endsWith(address, end); });
    if (endsInTopLevel) {
        const std::string remaining = address.substr(0, address.rfind('.'));
        split = remaining.rfind('.');
    } else {
        std::size_t found = npos;
        for (const char* middle : {".com.", ".net.", ".org.", ".edu."}) {
            found = address.find(middle);
            if (found != npos) break;
        }
        if (found != npos) {
            if (found > 0) split = address.substr(0, found).rfind('.');
        } else {
            const std::size_t hostStart = scheme.size();
            const std::string_view afterScheme = std::string_view(address).substr(hostStart);
            const std::string_view host = afterScheme.substr(0, afterScheme.find('/'));
            if (std::count(host.begin(), host.end(), '.') >= 2 && hasAsciiLetter(afterScheme))
                split = address.find('.', hostStart);
        }
    }
    if (split == npos || split == 0) return {};
    return std::string(scheme) + "www" + address.substr(split);
}

}  // namespace

// A prefix longer than the text makes substr return the whole text, which compares unequal, so no
// bounds check is needed.
bool AddressFunctions::startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool AddressFunctions::startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return lowerAscii(text.substr(0, prefix.size())) == lowerAscii(prefix);
}

bool AddressFunctions::isDrivePath(std::string_view text) {
    return text.size() >= 2 && text[1] == ':' &&
           (text.size() == 2 || text[2] == '/' || text[2] == '\\');
}

bool AddressFunctions::isPosixPath(std::string_view text) {
    return !text.empty() && text.front() == '/';
}

bool AddressFunctions::isAddressLike(std::string_view text) {
    for (std::string_view prefix :
         {"http://", "file://", "https://", "www.", "ftp://", "ftp.", "res://"})
        if (startsWith(text, prefix)) return true;
    return text == "about:blank" || isLocalPath(text);
}

bool AddressFunctions::hasScriptOrMailScheme(std::string_view text) {
    for (std::string_view scheme : {"javascript:", "vbscript:", "mailto:"})
        if (text.find(scheme) != npos) return true;
    return false;
}

bool AddressFunctions::beginsWithScriptOrMail(std::string_view text) {
    for (std::string_view scheme : {"javascript:", "vbscript:", "mailto:"})
        if (startsWith(text, scheme)) return true;
    return false;
}

// The "." and "/" searches start at index 1, so a leading "." alone does not disqualify a word; a
// leading "/" is still refused as a POSIX path.
bool AddressFunctions::isBareWord(std::string_view text) {
    return text.find('.', 1) == npos && text.find('/', 1) == npos && text.find('\\') == npos &&
           !isLocalPath(text);
}

bool AddressFunctions::isSearchText(std::string_view text) {
    return isBareWord(text) || (text.find('@', 1) != npos && !isAddressLike(text));
}

bool AddressFunctions::hasFileExtension(std::string_view text) {
    const auto lastDot = text.rfind('.');
    // Testing lastDot first keeps back() off an empty text. "C:\docs.v2\readme" has no extension,
    // its last dot lying before the last backslash.
    if (lastDot == npos || text.back() == '.') return false;
    const auto lastBackslash = text.rfind('\\');
    const auto lastSlash = text.rfind('/');
    return (lastBackslash == npos || lastDot > lastBackslash) &&
           (lastSlash == npos || lastDot > lastSlash);
}

bool AddressFunctions::isLocalFolder(std::string_view text) {
    if (text.empty() || hasFileExtension(text)) return false;
    return startsWith(text, "file:") || startsWith(text, "\\\\") || startsWith(text, "shell:") ||
           isLocalPath(text);
}

std::string AddressFunctions::errorPageTarget(const std::string& text) {
    if (!startsWith(text, "res://")) return text;
    std::string kept = text;
    if (const auto hash = kept.find('#', 1); hash != npos) kept = kept.substr(hash + 1);
    if (startsWith(kept, "file:")) {
        std::replace(kept.begin(), kept.end(), '\\', '/');
        if (kept.find("file:///") == npos) kept = replaceAll(kept, "file://", "file:///");
    }
    return kept;
}

std::string AddressFunctions::parentPage(const std::string& address) {
    if (address.empty() || address == "about:blank") return address;

    char separator = '/';
    std::size_t start = 0;
    // Below the root of a local path ("C:\", "/") nothing is reduced further.
    bool rootedPath = false;
    const auto firstSlash = address.find('/');
    if (firstSlash == 4 || firstSlash == 5 || firstSlash == 6) {
        start = 8;
    } else if (isPosixPath(address)) {
        start = 1;
        rootedPath = true;
    } else if (address.find('\\') == npos) {
        return address;
    } else {
        separator = '\\';
        // A drive path keeps "C:\" as its root; a network path "\\server\..." searches past its
        // leading pair.
        rootedPath = address.size() > 1 && address[1] == ':';
        start = rootedPath ? 3 : 2;
    }

    const auto first = address.find(separator, start);
    if (first != npos && (first != address.size() - 1 || rootedPath)) {
        std::string text = address;
        if (text.back() == separator) text.pop_back();
        const auto last = text.rfind(separator);
        if (last == npos) return address;
        return text.substr(0, last + 1);
    }
    // Only a host with at most a trailing separator is left here: backslash and rooted paths are
    // at their top, web hosts try the next domain up.
    if (separator != '/' || rootedPath) return address;
    const std::string up = domainUp(address);
    return up.empty() ? address : up;
}

std::string AddressFunctions::rootPage(const std::string& address) {
    if (!isAddressLike(address)) return address;
    std::string current = address;
    for (int step = 0; step < 100; ++step) {
        std::string up = parentPage(current);
        if (up == current) break;
        current = std::move(up);
    }
    return current;
}

std::string AddressFunctions::siteName(const std::string& address) {
    std::string name = lowerAscii(address);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (isPosixPath(name)) {
        // A local path names its first folder, as a drive path does.
        name.erase(0, name.find_first_not_of('/'));
        if (name.find_first_not_of('/') == npos) name.clear();
    } else if (const auto colon = name.find(':'); colon != npos) {
        std::size_t from = colon + 1;
        while (from < name.size() && name[from] == '/') ++from;
        name.erase(0, from);
    }
    if (const auto slash = name.find('/'); slash != npos && slash > 0) name.resize(slash);
    if (!name.empty() && name.back() == ':') name.pop_back();
    if (hasAsciiLetter(name)) {
        if (const auto dot = name.find('.'); dot != npos && dot > 0) name.erase(0, dot + 1);
        if (const auto dot = name.find('.'); dot != npos && dot > 0) name.resize(dot);
    }
    for (char& c : name)
        if (std::string_view("\\/:*?\"<>|\r\n").find(c) != npos) c = '_';
    return name;
}

int AddressFunctions::addressZone(const std::string& address,
                                  const std::string& localNetworkPrefix) {
    std::string_view examined = address;
    if (hasScriptOrMailScheme(examined)) {
        // A script address carrying a page address after a 0x01 marker is judged by that page.
        if (const auto marker = examined.find('\x01'); marker != npos)
            examined = marker + 2 <= examined.size() ? examined.substr(marker + 2) : "";
    }
    // An empty remainder after the marker matches no test below and ends in zone 1. A
    // second-character ":" catches drive paths such as "C:\x".
    if (startsWith(examined, "about:blank") || startsWith(examined, "res://")) return 3;
    if (startsWith(examined, "file:") || examined.find(':') == 1 || isPosixPath(examined)) return 0;
    const auto dot = examined.find('.');
    const auto slash = examined.find('/', 8);
    if (dot != npos && slash != npos && slash >= dot) {
        if (!localNetworkPrefix.empty() && startsWith(examined, localNetworkPrefix)) return 1;
        for (std::string_view local :
             {"127.0.0.1", "localhost", "http://127.0.0.1", "http://localhost"})
            if (startsWith(examined, local)) return 1;
        return 2;
    }
    return 1;
}

std::string AddressFunctions::bareDomain(const std::string& address) {
    std::string text = trimmed(address);
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }),
        text.end());
    // Any ":" means a scheme or port, and the text is only cleaned.
    if (text.find(':') != npos) return text;
    const auto dot = text.find('.');
    if (dot == npos || dot == 0) return text;
    const std::string lower = lowerAscii(text);
    if (startsWith(lower, "www.")) return text;
    const std::string_view topLevel = std::string_view(lower).substr(dot, 4);
    const bool known =
        topLevel == ".com" || topLevel == ".net" || topLevel == ".edu" || topLevel == ".org";
    if (!known) return text;
    // A short name such as "example.de" ends before the four characters do.
    const std::size_t after = dot + 4;
    const bool endsThere = after == lower.size() || (after < lower.size() && lower[after] == '.');
    return endsThere ? "www." + text : text;
}

}  // namespace velvane
