/*
 * Describes the Favorites option page as a list of fields that FieldOptionsPage shows and binds to
 * settings: check boxes and text fields tied to keys of the "Settings" section, and headings that
 * only carry a caption.
 */
#include "favorites/FavoritesOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = FavoritesOptionsPage;

std::vector<OptionField> favoritesFields() {
    // The two text fields use designated members so they can set a 1023-character limit; the
    // "Settings" value that the check boxes give third is not set for them. Headings have empty
    // section and key.
    return {
        {P::kUseDefaultFavPath, Kind::Check, "Settings", "UseDefaultFavPath",
         "Use &Default Favorites Folder"},
        {.id = P::kFavPath,
         .kind = Kind::Text,
         .key = "FavPath",
         .caption = "&Favorites Folder:",
         .maxLength = 1023},
        {P::kUseDefaultLinkPath, Kind::Check, "Settings", "UseDefaultLinkPath",
         "Use Default &Link Bar Path"},
        {.id = P::kLinkPath,
         .kind = Kind::Text,
         .key = "LinkPath",
         .caption = "Lin&k Bar Folder:",
         .maxLength = 1023},
        {P::kShowHiddenFav, Kind::Check, "Settings", "ShowHiddenFav", "Show &Hidden File"},
        {P::kMenuHeading, Kind::Heading, "", "", "Favorites Menu"},
        {P::kDisplayOpenAll, Kind::Check, "Settings", "DisplayOpenAll",
         "Display \"&Open All URL\""},
        {P::kDisplayAddFav, Kind::Check, "Settings", "DisplayAddFav",
         "Display \"&Add URL here...\""},
        {P::kBarHeading, Kind::Heading, "", "", "Favorites Bar"},
        {P::kFavShowUrl, Kind::Check, "Settings", "FavShowUrl", "Favorite Bar Show &URL"},
        {P::kCompactFavBar, Kind::Check, "Settings", "CompactFavBar", "&Compacted Favorite Bar"},
    };
}

}  // namespace

FavoritesOptionsPage::FavoritesOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Favorites", favoritesFields(), settings) {}

}  // namespace velvane
