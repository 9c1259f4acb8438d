/*
 * Turns page addresses and titles into file and folder names for saved pages, texts and images,
 * and finds target paths that do not overwrite anything. nameFromAddress and nameFromTitle each
 * yield a candidate name, pageFileName chooses between them, and every name passes through
 * cleanFileName. uniquePath then checks the file system and adds "[n]" until the name is free. The
 * functions keep no state between calls.
 */
#include "pagedata/PageFileNames.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "text/TextFunctions.h"

namespace velvane::page_names {
namespace {

// substr clamps to the text, so a prefix longer than the text simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// symlink_status means a dangling link still counts as taken. Any error other than not-found gives
// a type other than not_found, so that path also counts as taken.
bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

}  // namespace

bool forbiddenInFileName(char c) {
    static constexpr std::string_view kForbidden = "\\/:*?\"<>|\r\n";
    return kForbidden.find(c) != std::string_view::npos;
}

std::string cleanFileName(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // A NUL would end the name early on this system.
        if (forbiddenInFileName(c) || c == '\0') c = '_';
    }
    return out;
}

bool isImageExtension(std::string_view extension) {
    static constexpr std::array<std::string_view, 9> kImages = {
        ".gif", ".jpg", ".jpeg", ".bmp", ".ico", ".pcx", ".tif", ".png", ".wmf"};
    // Lowercased first, so ".JPG" and ".Png" match.
    const std::string lower = lowerAscii(extension);
    for (std::string_view image : kImages)
        if (lower == image) return true;
    return false;
}

bool isImageName(std::string_view name) {
    // Only the text from the last dot is tested: "a.tar.gz" tests ".gz", and a name without a dot
    // is never an image.
    const auto dot = name.rfind('.');
    return dot != std::string_view::npos && isImageExtension(name.substr(dot));
}

std::string siteFolderName(std::string_view url) {
    std::string text = replaceAll(lowerAscii(url), "\\", "/");
    const auto colon = text.find(':');
    if (colon != std::string::npos) {
        std::size_t start = colon + 1;
        while (start < text.size() && text[start] == '/') ++start;
        text = text.substr(start);
    }
    if (const auto slash = text.find('/'); slash != std::string::npos) text.resize(slash);
    if (!text.empty() && text.back() == ':') text.pop_back();
    bool letters = false;
    for (char c : text) letters = letters || (c >= 'a' && c <= 'z');
    if (letters) {
        if (const auto dot = text.find('.'); dot != std::string::npos) text = text.substr(dot + 1);
        if (const auto dot = text.find('.'); dot != std::string::npos) text.resize(dot);
    }
    return cleanFileName(text);
}

PageFileName nameFromAddress(std::string_view url) {
    // Both slash kinds are unified first so that the last segment is found the same way for web
    // and local addresses.
    std::string text = replaceAll(std::string(url), "/", "\\");
    if (!text.empty() && text.back() == '\\') text.pop_back();
    if (const auto last = text.rfind('\\'); last != std::string::npos) text = text.substr(last + 1);
    text = replaceAll(text, ":", "_");
    // query > 0 keeps a segment that starts with "?" whole; cleanFileName later turns its "?" into
    // "_".
    if (const auto query = text.find('?'); query != std::string::npos && query > 0)
        text.resize(query);
    PageFileName result;
    const auto dot = text.rfind('.');
    // dot > 0 keeps a leading-dot name such as ".cfg" whole as the name, and it then gets ".htm".
    if (dot != std::string::npos && dot > 0) {
        result.extension = lowerAscii(text.substr(dot));
        result.name = text.substr(0, dot);
    } else {
        result.name = text;
    }
    const std::string& e = result.extension;
    // Trace for "page.PHP?id=1": cut to "page.PHP", the extension becomes ".php", which is not
    // allowed, so the result is "page" + ".htm".
    if (e != ".htm" && e != ".html" && e != ".shtml" && !isImageExtension(e))
        result.extension = ".htm";
    result.name = cleanFileName(result.name);
    // An address with no name of its own (a bare query) still names a file that can be seen.
    if (result.name.empty()) result.name = "index";
    return result;
}

bool titleLooksLikeAddress(std::string_view title) {
    for (std::string_view prefix :
         {"http://", "file://", "https://", "www.", "ftp://", "ftp.", "res://"})
        if (startsWith(title, prefix)) return true;
    if (title == "about:blank") return true;
    // A drive-style title: any character, a colon, then nothing, "/" or "\\".
    return title.size() >= 2 && title[1] == ':' &&
           (title.size() == 2 || title[2] == '/' || title[2] == '\\');
}

std::string cutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

std::string nameFromTitle(std::string_view title) {
    std::string_view name = title;
    if (titleLooksLikeAddress(title)) {
        // A backslash is looked for only when the title has no "/".
        auto separator = title.rfind('/');
        if (separator == std::string_view::npos) separator = title.rfind('\\');
        if (separator != std::string_view::npos && separator != 0 && separator + 1 != title.size())
            name = title.substr(separator + 1);
    }
    std::string cleaned = cleanFileName(name);
    // The "_" comes after the cut, so the result is at most kMaxTitleBytes + 1 bytes.
    if (cleaned.size() > kMaxTitleBytes) cleaned = cutUtf8(cleaned, kMaxTitleBytes) + "_";
    return cleaned;
}

PageFileName pageFileName(std::string_view url, std::string_view title, bool byTitle) {
    PageFileName result = nameFromAddress(url);
    if (!byTitle || title.empty()) return result;
    std::string name = nameFromTitle(title);
    // A title "Report.htm" with the extension ".htm" becomes "Report", so the full name is not
    // "Report.htm.htm".
    if (endsWith(name, result.extension)) name.resize(name.size() - result.extension.size());
    // A title that cleans to nothing keeps the name taken from the address.
    if (!name.empty()) result.name = name;
    return result;
}

std::string uniquePath(const std::string& folder, const std::string& name,
                       const std::string& extension) {
    std::string path = folder + name + extension;
    // If "a.htm" exists, the loop tries "a[1].htm", then "a[2].htm", and so on without limit.
    for (int number = 1; exists(path); ++number)
        path = folder + name + "[" + std::to_string(number) + "]" + extension;
    return path;
}

std::string uniquePath(const std::string& path) {
    // stem and extension split at the last dot: "x.tar.gz" becomes "x.tar[1].gz". A bare file name
    // gets no folder prefix.
    const std::filesystem::path file(path);
    std::string folder = file.parent_path().string();
    if (!folder.empty()) folder += "/";
    return uniquePath(folder, file.stem().string(), file.extension().string());
}

std::string dayFolderName(int year, int month, int day) {
    char text[32];
    // The year is zero-padded to four digits and the month and day to two each, joined by "_".
    std::snprintf(text, sizeof text, "%04d_%02d_%02d", year, month, day);
    return text;
}

}  // namespace velvane::page_names
