#pragma once
#include <optional>
#include <string>

#include "app/language/DialogTranslator.h"

namespace velvane {

// The add-favorite dialog: a name, the folder to put it in (the favorites folder or one below
// it) and a new folder made on request. OK writes a ".url" file.
class AddFavoriteModel {
  public:
    enum class Outcome { Written, Exists, NoName, Failed };
    static constexpr const char* kSection = "DialogAddFavorite";
    static constexpr int kNameId = 10;
    static constexpr int kFolderId = 11;
    static constexpr int kNewFolderId = 12;
    static constexpr int kNewFolderNameId = 13;

    // The dialog's texts in the language in use.
    static TranslatableDialog dialog(const Language& language);

    AddFavoriteModel(std::string favoritesFolder, std::string name, std::string url);

    const std::string& favoritesFolder() const { return favoritesFolder_; }
    const std::string& url() const { return url_; }
    std::string name;
    // The chosen folder, ending with "/"; starts as the favorites folder.
    std::string folder;

    // Makes a sub-folder of parent (safe name, an existing one taken as it is); its path, or
    // nothing when it cannot be made or parent is outside the favorites folder.
    std::optional<std::string> createFolder(const std::string& parent,
                                            const std::string& folderName) const;
    // The file OK writes: folder + the name made safe + ".url".
    std::string targetPath() const;
    // Writes the file; an existing favourite is replaced only with overwrite.
    Outcome save(bool overwrite) const;

  private:
    bool insideFavorites(const std::string& path) const;

    std::string favoritesFolder_;
    std::string url_;
};

}  // namespace velvane
