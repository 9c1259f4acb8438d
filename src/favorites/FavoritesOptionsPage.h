#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Favorites" option page: the favorites and links folders, hidden files, the folder
// actions of the menus, and the Favorites Bar.
class FavoritesOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogFavoritesProp";
    enum Control {
        kUseDefaultFavPath = 1000,
        kFavPath,
        kUseDefaultLinkPath,
        kLinkPath,
        kShowHiddenFav,
        kMenuHeading,
        kDisplayOpenAll,
        kDisplayAddFav,
        kBarHeading,
        kFavShowUrl,
        kCompactFavBar,
    };

    explicit FavoritesOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
