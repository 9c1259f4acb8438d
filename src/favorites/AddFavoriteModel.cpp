/*
 * Backs the add-favorite dialog with a model that keeps every file it makes under the favorites
 * folder. The constructor makes both folders end in "/". insideFavorites checks a path by its
 * prefix and rejects a "/../" after it. createFolder checks its parent and targetPath checks the
 * chosen folder through that test before anything touches the disk. save then writes the shortcut
 * at targetPath.
 */
#include "favorites/AddFavoriteModel.h"

#include <filesystem>
#include <system_error>

#include "app/settings/AppPaths.h"
#include "favorites/FavoriteFileName.h"
#include "favorites/InternetShortcut.h"

namespace velvane {
namespace fs = std::filesystem;

TranslatableDialog AddFavoriteModel::dialog(const Language& language) {
    using Kind = DialogControl::Kind;
    // Controls 1 and 2 are the OK and Cancel buttons; the label ids are the
    // kNameId..kNewFolderNameId constants callers use to find the controls.
    TranslatableDialog dialog{kSection,
                              "Add Favorite",
                              {{kNameId, Kind::Static, "&Name:", {}, -1},
                               {kFolderId, Kind::Static, "Create &in:", {}, -1},
                               {kNewFolderId, Kind::Button, "New &Folder...", {}, -1},
                               {kNewFolderNameId, Kind::Static, "Name of the new folder:", {}, -1},
                               {1, Kind::Button, "&OK", {}, -1},
                               {2, Kind::Button, "&Cancel", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

// Members initialise in declaration order, and folder is declared before favoritesFolder_, so
// folder copies the parameter before favoritesFolder_ moves it out; reordering the members would
// build folder from a moved-from string.
AddFavoriteModel::AddFavoriteModel(std::string favoritesFolder, std::string name, std::string url)
    : name(std::move(name)),
      folder(withTrailingSlash(favoritesFolder)),
      favoritesFolder_(withTrailingSlash(std::move(favoritesFolder))),
      url_(std::move(url)) {}

bool AddFavoriteModel::insideFavorites(const std::string& path) const {
    if (path.compare(0, favoritesFolder_.size(), favoritesFolder_) != 0) return false;
    // The search for "/../" starts at the prefix's own trailing slash, so with favorites
    // "/home/u/Fav/" the path "/home/u/Fav/../x/" is refused while "/home/u/Fav/a/" passes.
    return path.find("/../", favoritesFolder_.size() - 1) == std::string::npos;
}

std::optional<std::string> AddFavoriteModel::createFolder(const std::string& parent,
                                                          const std::string& folderName) const {
    const std::string base = withTrailingSlash(parent);
    const std::string safe = safeFavoriteName(folderName);
    if (safe.empty() || !insideFavorites(base)) return std::nullopt;
    const std::string path = base + safe;
    std::error_code error;
    fs::create_directory(path, error);
    // An existing directory sets no error and passes is_directory, so it is returned as if just
    // made; a plain file of that name fails is_directory and gives nothing.
    if (error || !fs::is_directory(path, error)) return std::nullopt;
    return path + "/";
}

std::string AddFavoriteModel::targetPath() const {
    const std::string safe = safeFavoriteName(name);
    if (safe.empty()) return "";
    // A chosen folder that fails the inside check falls back to the favorites folder itself rather
    // than failing.
    return withTrailingSlash(insideFavorites(withTrailingSlash(folder)) ? folder
                                                                        : favoritesFolder_) +
           safe + ".url";
}

AddFavoriteModel::Outcome AddFavoriteModel::save(bool overwrite) const {
    const std::string path = targetPath();
    if (path.empty()) return Outcome::NoName;
    std::error_code error;
    // symlink_status sees a dangling link as present; any status but not_found, including one that
    // could not be read, is reported as Exists.
    if (!overwrite && fs::symlink_status(path, error).type() != fs::file_type::not_found)
        return Outcome::Exists;
    std::error_code made;
    fs::create_directories(fs::path(path).parent_path(), made);
    return InternetShortcut{url_}.write(path) ? Outcome::Written : Outcome::Failed;
}

}  // namespace velvane
