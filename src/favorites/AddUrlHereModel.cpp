/*
 * Fills and reads back the "Add to Favorite" dialog. forPage builds the model from a page's title,
 * address, folder and download-control flags. The caller lets the user edit the public fields,
 * then flags() and targetPath() turn them into what is written. setFlags and flags() are inverses
 * over the six boxes, and specialControl decides whether any flags are written at all.
 */
#include "favorites/AddUrlHereModel.h"

#include <cctype>

#include "favorites/FavoriteFileName.h"

namespace velvane {
namespace {

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A title counts as an address when it has one of the listed prefixes, equals "about:blank", is a
// drive path such as "C:\x", or starts with "/".
bool addressLike(const std::string& title) {
    for (const char* prefix :
         {"http://", "file://", "https://", "www.", "ftp://", "ftp.", "res://"})
        if (startsWith(title, prefix)) return true;
    if (title == "about:blank") return true;
    const bool drivePath = title.size() >= 3 &&
                           std::isalpha(static_cast<unsigned char>(title[0])) && title[1] == ':' &&
                           title[2] == '\\';
    return drivePath || startsWith(title, "/");
}

}  // namespace

TranslatableDialog AddUrlHereModel::dialog(const Language& language) {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{kSection,
                              "Add to Favorite",
                              {{kNameId, Kind::Static, "Name:", {}, -1},
                               {kUrlId, Kind::Static, "URL:", {}, -1},
                               {kFolderId, Kind::Static, "Folder:", {}, -1},
                               {kSpecialId, Kind::Check, "Use Special Download Control", {}, -1},
                               {kFirstBoxId, Kind::Check, "Show Images", {}, -1},
                               {kFirstBoxId + 1, Kind::Check, "Play Sounds", {}, -1},
                               {kFirstBoxId + 2, Kind::Check, "Play Videos", {}, -1},
                               {kFirstBoxId + 3, Kind::Check, "Enable Script", {}, -1},
                               {kFirstBoxId + 4, Kind::Check, "Enable Java", {}, -1},
                               {kFirstBoxId + 5, Kind::Check, "Enable ActiveX", {}, -1},
                               {1, Kind::Button, "&OK", {}, -1},
                               {2, Kind::Button, "&Cancel", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

std::string AddUrlHereModel::proposedName(const std::string& title) {
    std::string name = title;
    if (addressLike(name)) {
        std::size_t separator = name.rfind('/');
        // A slash at position 0 only marks an absolute path, so the backslash is tried instead:
        // "C:\dir\page" gives "page", while "/page" finds neither and stays whole.
        if (separator == std::string::npos || separator == 0) separator = name.rfind('\\');
        if (separator != std::string::npos && separator + 1 < name.size())
            name = name.substr(separator + 1);
    }
    return safeFavoriteName(name);
}

AddUrlHereModel AddUrlHereModel::forPage(const std::string& title, const std::string& url,
                                         const std::string& folder,
                                         const std::string& favoritesFolder,
                                         std::uint32_t pageFlags, std::uint32_t defaultFlags) {
    AddUrlHereModel model;
    model.name = proposedName(title);
    model.url = url;
    model.folder = folder;
    // With favorites "/F/", folder "/F/News/" is shown as "News/"; a folder outside the favorites
    // folder is shown in full.
    model.folderShown = folder.compare(0, favoritesFolder.size(), favoritesFolder) == 0
                            ? folder.substr(favoritesFolder.size())
                            : folder;
    // Page flags equal to the defaults mean no special control, so the boxes show the defaults and
    // flags() later returns -1.
    model.specialControl = pageFlags != defaultFlags;
    model.setFlags(model.specialControl ? pageFlags : defaultFlags);
    return model;
}

// The first three bits switch a box on, the last three switch one off: flags 0 clears images,
// sounds and videos and leaves scripts, Java and ActiveX on.
void AddUrlHereModel::setFlags(std::uint32_t flags) {
    images = flags & kImages;
    sounds = flags & kSounds;
    videos = flags & kVideos;
    scripts = !(flags & kNoScripts);
    java = !(flags & kNoJava);
    activeX = !(flags & kNoActiveX);
}

// Rebuilds the bits setFlags reads, so the two round-trip: all six boxes on gives 0x10|0x20|0x40 =
// 0x70.
int AddUrlHereModel::flags() const {
    if (!specialControl) return -1;
    std::uint32_t flags = 0;
    if (images) flags |= kImages;
    if (sounds) flags |= kSounds;
    if (videos) flags |= kVideos;
    if (!scripts) flags |= kNoScripts;
    if (!java) flags |= kNoJava;
    if (!activeX) flags |= kNoActiveX;
    return static_cast<int>(flags);
}

std::string AddUrlHereModel::targetPath() const {
    const std::string safe = safeFavoriteName(name);
    // The name is joined to folder as given, so folder must already end with "/".
    return safe.empty() ? "" : folder + safe + ".url";
}

}  // namespace velvane
