#include "tools/DownloadFileName.h"

#include "text/TextFunctions.h"

namespace velvane {
namespace {

constexpr std::size_t kMaxNameBytes = 200;

// The part after the last folder separator of either kind.
std::string_view lastSegment(std::string_view text) {
    const auto slash = text.find_last_of("/\\");
    return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

// Cuts text to at most max bytes without splitting a UTF-8 sequence. A sequence is at most four
// bytes long, so a longer run of continuation bytes is not UTF-8 and is cut where it stands.
std::string cutUtf8(std::string text, std::size_t max) {
    if (text.size() <= max) return text;
    std::size_t end = max;
    while (end > 0 && max - end < 3 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end = max;
    text.resize(end);
    return text;
}

// A leading dot would hide the file (or make "." and ".."); trailing dots and blanks are lost
// on some file systems.
std::string withoutOuterDotsAndBlanks(std::string name) {
    const auto first = name.find_first_not_of(". ");
    if (first == std::string::npos) return {};
    name.erase(0, first);
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name;
}

std::string cleaned(std::string_view raw) {
    std::string name;
    for (const char c : lastSegment(raw)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        name += c;
    }
    name = withoutOuterDotsAndBlanks(std::move(name));
    if (name.size() > kMaxNameBytes) {
        const auto dot = name.rfind('.');
        const std::string extension =
            dot != std::string::npos && name.size() - dot <= 16 ? name.substr(dot) : std::string();
        name = cutUtf8(name.substr(0, name.size() - extension.size()),
                       kMaxNameBytes - extension.size()) +
               extension;
        // The cut may leave nothing but the extension, which starts with a dot.
        name = withoutOuterDotsAndBlanks(std::move(name));
    }
    return name;
}

// The file name an address points at: its path's last part, query and fragment left out.
std::string nameFromUrl(std::string_view url) {
    auto end = url.find_first_of("?#");
    std::string_view path = url.substr(0, end);
    const auto scheme = path.find("://");
    if (scheme != std::string_view::npos) {
        path.remove_prefix(scheme + 3);
        const auto slash = path.find('/');
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    }
    return percentDecoded(lastSegment(path));
}

}  // namespace

std::string safeDownloadName(std::string_view suggested, std::string_view url) {
    std::string name = cleaned(suggested);
    if (name.empty()) name = cleaned(nameFromUrl(url));
    return name.empty() ? std::string("download") : name;
}

std::string uniqueDownloadPath(const std::string& folder, const std::string& name,
                               const std::function<bool(const std::string& path)>& taken) {
    const auto isFree = [&](const std::string& path) {
        return !taken(path) && !taken(path + ".part");
    };
    std::string path = folder + name;
    if (isFree(path)) return path;
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    // A name that already carries a number counts on from it: "a (1).zip" becomes "a (2).zip".
    int first = 1;
    if (const auto open = stem.rfind(" (");
        open != std::string::npos && stem.size() > open + 3 && stem.back() == ')') {
        const std::string digits = stem.substr(open + 2, stem.size() - open - 3);
        if (digits.size() <= 6 && digits.find_first_not_of("0123456789") == std::string::npos &&
            digits.front() != '0') {
            first = std::stoi(digits) + 1;
            stem.resize(open);
        }
    }
    for (int n = first;; ++n) {
        path = folder + stem + " (" + std::to_string(n) + ")" + extension;
        if (isFree(path)) return path;
    }
}

}  // namespace velvane
