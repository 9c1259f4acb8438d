/*
 * Finds out whether the desktop would hand an address back to this browser.
 * desktopOpensWithThisBrowser picks the MIME type for the address and checks $BROWSER with
 * isThisProgram. It then reads the mimeapps.list files that mimeappsFiles lists, most important
 * first, and asks defaultHandler which desktop entry they name for that type.
 */
#include "tools/SelfHandlerCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

// Resolves links and relative parts; any failure, such as a missing file, gives an empty string.
std::string canonical(const std::string& path) {
    std::error_code error;
    const auto resolved = std::filesystem::canonical(path, error);
    return error ? std::string() : resolved.string();
}

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

// Empty parts, as in "a::b" or from a leading colon, are dropped.
std::vector<std::string> splitColons(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ':'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

bool SelfHandlerCheck::isThisProgram(const std::string& programPath) {
    if (programPath.empty()) return false;
    const std::string self = canonical("/proc/self/exe");
    // Requiring a non-empty self keeps two failed resolutions, both empty, from counting as a
    // match.
    return !self.empty() && canonical(programPath) == self;
}

std::string SelfHandlerCheck::defaultHandler(const std::vector<std::string>& mimeappsTexts,
                                             std::string_view type) {
    for (const std::string& text : mimeappsTexts) {
        std::istringstream lines(text);
        std::string line;
        bool inDefaults = false;
        // Only lines under [Default Applications] count; the next section header ends it, and
        // lines starting with '#' are skipped.
        while (std::getline(lines, line)) {
            const std::string_view trimmed = trimmedView(line);
            if (trimmed.empty() || trimmed.front() == '#') continue;
            if (trimmed.front() == '[') {
                inDefaults = trimmed == "[Default Applications]";
                continue;
            }
            if (!inDefaults) continue;
            const auto equals = trimmed.find('=');
            if (equals == std::string_view::npos || trimmedView(trimmed.substr(0, equals)) != type)
                continue;
            // The first entry of the list that is named is the default.
            std::string value(trimmedView(trimmed.substr(equals + 1)));
            const auto semicolon = value.find(';');
            // For "text/html=velvane.desktop;other.desktop;" this gives "velvane.desktop". The
            // first matching line wins even when its value is empty, and later texts are not read.
            return std::string(trimmedView(value.substr(0, semicolon)));
        }
    }
    return {};
}

std::vector<std::string> SelfHandlerCheck::mimeappsFiles() {
    const std::string home = envOr("HOME", "/");
    const std::string configHome = envOr("XDG_CONFIG_HOME", home + "/.config");
    const std::string dataHome = envOr("XDG_DATA_HOME", home + "/.local/share");
    // User config first, then the system config folders, then the user data folder, then the
    // system data folders, each in its variable's order.
    std::vector<std::string> files = {configHome + "/mimeapps.list"};
    for (const std::string& folder : splitColons(envOr("XDG_CONFIG_DIRS", "/etc/xdg")))
        files.push_back(folder + "/mimeapps.list");
    files.push_back(dataHome + "/applications/mimeapps.list");
    for (const std::string& folder :
         splitColons(envOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share")))
        files.push_back(folder + "/applications/mimeapps.list");
    return files;
}

bool SelfHandlerCheck::desktopOpensWithThisBrowser(const std::string& address) {
    std::string type = "text/html";
    if (const auto colon = address.find("://"); colon != std::string::npos)
        type = "x-scheme-handler/" + lowerAscii(address.substr(0, colon));
    if (type == "x-scheme-handler/file") type = "text/html";
    // $BROWSER, when set, is what the opener uses for web addresses.
    if (const char* browser = std::getenv("BROWSER"); browser && *browser) {
        const std::string first = splitColons(browser).empty() ? "" : splitColons(browser).front();
        // The first colon-separated entry of $BROWSER, cut at its first space, is taken as the
        // program.
        const std::string program = first.substr(0, first.find(' '));
        if (isThisProgram(program)) return true;
    }
    std::vector<std::string> texts;
    for (const std::string& file : mimeappsFiles()) {
        std::ifstream in(file, std::ios::binary);
        if (in)
            texts.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
    }
    return defaultHandler(texts, type) == kDesktopId;
}

}  // namespace velvane
