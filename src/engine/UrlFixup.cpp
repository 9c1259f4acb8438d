#include "engine/UrlFixup.h"

#include <cctype>

#include "text/TextFunctions.h"

namespace velvane {

namespace {

bool isSchemeStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// Bytes that may stand as they are in the path of a file URL.
bool keptInPath(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '/':
        case '-':
        case '.':
        case '_':
        case '~':
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        case ':':
        case '@':
            return true;
        default:
            return false;
    }
}

}  // namespace

bool UrlFixup::hasScheme(const std::string& address) {
    if (address.empty() || !isSchemeStart(address[0])) return false;
    std::size_t i = 1;
    while (i < address.size() && isSchemeChar(address[i])) ++i;
    if (i >= address.size() || address[i] != ':') return false;
    // "host:port", "host:port/path": digits up to the end or to the start of a path, query or
    // fragment make the part before the colon a host, not a scheme.
    std::size_t j = i + 1;
    while (j < address.size() && std::isdigit(static_cast<unsigned char>(address[j]))) ++j;
    bool portFollows = j > i + 1 && (j == address.size() || address[j] == '/' ||
                                     address[j] == '?' || address[j] == '#');
    return !portFollows;
}

std::string UrlFixup::fileUrlFromPath(const std::string& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + absolutePath.size());
    for (char ch : absolutePath) {
        auto c = static_cast<unsigned char>(ch);
        if (keptInPath(c)) {
            url += ch;
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0x0F];
        }
    }
    return url;
}

std::string UrlFixup::apply(const std::string& address) {
    std::string text = trimmed(address, kLineBlanks);
    if (text.empty() || hasScheme(text)) return text;
    // "//host/path" names a host without a scheme, not a local path.
    if (text.size() > 2 && text[0] == '/' && text[1] == '/' && text[2] != '/')
        return "http:" + text;
    if (text[0] == '/') return fileUrlFromPath(text);
    return "http://" + text;
}

}  // namespace velvane
