#pragma once
#include <cstdint>
#include <string>

#include "app/language/DialogTranslator.h"

namespace velvane {

// The "Add to Favorite" dialog of "Add URL Here...": name, address, the folder shown, and the
// download control the favourite gives its page.
struct AddUrlHereModel {
    // Download-control bits: set means shown/played for the first three, off for the others.
    static constexpr std::uint32_t kImages = 0x10;
    static constexpr std::uint32_t kVideos = 0x20;
    static constexpr std::uint32_t kSounds = 0x40;
    static constexpr std::uint32_t kNoScripts = 0x80;
    static constexpr std::uint32_t kNoJava = 0x100;
    static constexpr std::uint32_t kNoActiveX = 0x200;

    static constexpr const char* kSection = "DialogAddToFav";
    static constexpr int kNameId = 10;
    static constexpr int kUrlId = 11;
    static constexpr int kFolderId = 12;
    static constexpr int kSpecialId = 13;
    // The six boxes: images, sounds, videos, scripts, Java, ActiveX.
    static constexpr int kFirstBoxId = 14;

    // The dialog's texts in the language in use.
    static TranslatableDialog dialog(const Language& language);

    std::string name;
    std::string url;
    std::string folder;       // where the file goes, ending with "/"
    std::string folderShown;  // the folder without the favorites folder in front
    bool specialControl = false;
    bool images = true;
    bool sounds = true;
    bool videos = true;
    bool scripts = true;
    bool java = true;
    bool activeX = true;

    // The dialog as it opens for a page: the name from its title, the boxes from its flags
    // (from defaultFlags when they are the default).
    static AddUrlHereModel forPage(const std::string& title, const std::string& url,
                                   const std::string& folder, const std::string& favoritesFolder,
                                   std::uint32_t pageFlags, std::uint32_t defaultFlags);
    // A title that is itself an address becomes its last path segment; characters no file name
    // takes become "_".
    static std::string proposedName(const std::string& title);
    // -1 without special control, else the flags of the six boxes.
    int flags() const;
    void setFlags(std::uint32_t flags);
    // The file the name gives; "" when the name gives none.
    std::string targetPath() const;
};

}  // namespace velvane
