#pragma once
#include <optional>
#include <string>
#include <vector>

namespace velvane {

class IPlatformValues;
struct AppPaths;
struct AppSettings;

// Where the favorites live. Every folder path ends with "/".
class FavoritesFolder {
  public:
    // The platform value naming the links folder, as the platform's own browser keeps it.
    static constexpr const char* kToolbarKey = "Software\\Microsoft\\Internet Explorer\\Toolbar";

    // dataHome: $XDG_DATA_HOME, or ~/.local/share when it is unset.
    FavoritesFolder(const AppSettings& settings, const AppPaths& paths, std::string dataHome);

    // With UseDefaultFavPath: <dataHome>/velvane/Favorites/; otherwise FavPath with a leading
    // ".\" or "./" standing for the program folder.
    std::string favorites() const;
    // Creates the default favorites folder on first use, with a few starter favorites only when
    // it is new. A chosen folder is taken as it is. False when the folder does not exist after.
    bool ensureExists() const;

    // The links folder: with UseDefaultLinkPath, the first of these sub-folders of the favorites
    // folder that exists (the platform value's name, "链接", "Links", the translated name, "連結",
    // "links"); "" when none does. Otherwise LinkPath with ".\" for the program folder.
    std::string links(const IPlatformValues& values, const std::string& translatedName) const;

    // The path relative to the favorites folder ("" for the folder itself, "a/b/" below it);
    // nothing when the path is outside it.
    std::optional<std::string> relative(const std::string& folder) const;

    // $XDG_DATA_HOME, or $HOME/.local/share.
    static std::string dataHomeFromEnvironment();

  private:
    const AppSettings& settings_;
    const AppPaths& paths_;
    std::string dataHome_;
};

}  // namespace velvane
