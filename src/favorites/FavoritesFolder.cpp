/*
 * Works out where the favorites and links folders are from the settings. It creates the default
 * favorites folder with a few starter shortcuts, and gives folder paths relative to the favorites
 * folder. favorites() is computed again on each call, so ensureExists, links and relative always
 * follow the current settings.
 */
#include "favorites/FavoritesFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "favorites/InternetShortcut.h"
#include "platform/PlatformValues.h"

namespace velvane {
namespace fs = std::filesystem;

namespace {

// ".\" and "./" at the start stand for the program folder.
std::string programRelative(const std::string& value, const std::string& programFolder) {
    // For example, ".\\Fav" with a program folder of "/opt/v/" gives "/opt/v/Fav".
    if (value.size() >= 2 && value[0] == '.' && (value[1] == '\\' || value[1] == '/'))
        return programFolder + value.substr(2);
    return value;
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

struct Starter {
    const char* file;
    const char* url;
};

// A new folder is not an empty menu: a few pages most people reach for, and the links folder
// so the Links Bar has a home.
constexpr Starter kStarters[] = {
    {"Wikipedia.url", "https://www.wikipedia.org/"},
    {"Internet Archive.url", "https://archive.org/"},
};
constexpr Starter kStarterLinks[] = {
    {"Debian News.url", "https://www.debian.org/News/"},
};

}  // namespace

FavoritesFolder::FavoritesFolder(const AppSettings& settings, const AppPaths& paths,
                                 std::string dataHome)
    : settings_(settings), paths_(paths), dataHome_(std::move(dataHome)) {}

std::string FavoritesFolder::dataHomeFromEnvironment() {
    // XDG_DATA_HOME counts only when it starts with "/". Otherwise HOME + "/.local/share" is used,
    // or "/tmp/.local/share" when HOME is unset or empty.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share";
}

std::string FavoritesFolder::favorites() const {
    // An empty FavPath would make "/" the favorites folder: the default serves instead.
    if (settings_.useDefaultFavPath || settings_.favPath.empty())
        return withTrailingSlash(dataHome_) + "velvane/Favorites/";
    return withTrailingSlash(programRelative(settings_.favPath, paths_.programFolder));
}

bool FavoritesFolder::ensureExists() const {
    const std::string folder = favorites();
    if (isFolder(folder)) return true;
    // A folder the user configured is never created here. Only the default folder is created and
    // filled with starters.
    if (!settings_.useDefaultFavPath && !settings_.favPath.empty()) return false;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return false;
    // The result of writing a starter is not checked, so a failed starter still leaves
    // ensureExists returning true.
    for (const Starter& starter : kStarters)
        InternetShortcut{starter.url}.write(folder + starter.file);
    // If the Links folder cannot be made, only its starters are skipped.
    fs::create_directories(folder + "Links", error);
    if (!error)
        for (const Starter& starter : kStarterLinks)
            InternetShortcut{starter.url}.write(folder + "Links/" + starter.file);
    return true;
}

std::string FavoritesFolder::links(const IPlatformValues& values,
                                   const std::string& translatedName) const {
    if (!settings_.useDefaultLinkPath) {
        // With its own link path switched on but left empty, there is no links folder, and "" is
        // returned.
        if (settings_.linkPath.empty()) return "";
        return withTrailingSlash(programRelative(settings_.linkPath, paths_.programFolder));
    }
    // Candidate names are tried in order: the platform's configured name first, then fixed names
    // with translatedName among them. The first one that exists as a folder wins.
    std::vector<std::string> names;
    if (auto named = values.getString(kToolbarKey, "LinksFolderName"); named && !named->empty())
        names.push_back(*named);
    names.insert(names.end(), {"链接", "Links"});
    if (!translatedName.empty()) names.push_back(translatedName);
    names.insert(names.end(), {"連結", "links"});
    const std::string base = favorites();
    for (const std::string& name : names) {
        // A name must stay one folder below the favorites folder.
        if (name.find('/') != std::string::npos || name == "." || name == "..") continue;
        if (isFolder(base + name)) return base + name + "/";
    }
    return "";
}

std::optional<std::string> FavoritesFolder::relative(const std::string& folder) const {
    const std::string base = favorites();
    const std::string path = withTrailingSlash(folder);
    // A folder outside the favorites folder gives nothing. For example, base "/d/Favorites/" and
    // "/d/Favorites/News" give "News/", and the base itself gives "".
    if (path.compare(0, base.size(), base) != 0) return std::nullopt;
    return path.substr(base.size());
}

}  // namespace velvane
