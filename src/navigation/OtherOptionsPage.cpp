/*
 * Builds the Other page from a field list handed to FieldOptionsPage; only the default-browser
 * button is diverted, to the defaultBrowser callback.
 */
#include "navigation/OtherOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = OtherOptionsPage;

std::vector<OptionField> otherFields() {
    // Only the home page field has no section or key, so its text is set from the constructor
    // instead; the clipboard choice values 0, 1 and 2 are the blankMonitorClip values that
    // PageDisplay tests.
    return {
        {.id = P::kHomePage,
         .kind = Kind::Text,
         .section = "",
         .caption = "&Home Page:",
         .maxLength = OtherOptionsPage::kMaxAddress},
        {P::kLockHomepage, Kind::Check, "Settings", "LockHomepage", "&Forbid Change Home Page"},
        {P::kConfirmUnsafePage, Kind::Check, "Settings", "ConfirmUnsafePage",
         "&Confirm Before Browsing a Spoofing Address"},
        {P::kUseTargetFrameName, Kind::Check, "Settings", "UseTargetFrameName",
         "&Reuse the Window of a Target Frame Name"},
        {P::kBlankMonitorClip,
         Kind::Choice,
         "Settings",
         "BlankMonitorClip",
         "Clip&board Text on a Blank Page:",
         {{0, "Ignore"}, {1, "Address-like Text"}, {2, "Any Text"}}},
        {P::kReloadUnShownImage, Kind::Check, "Settings", "ReloadUnShownImage",
         "Reload &Images That Failed to Show"},
        {P::kDisScrollText, Kind::Check, "Settings", "DisScrollText",
         "Disable &Scroll Text in Status Bar"},
        {P::kDefaultBrowser, Kind::Button, "", "", "Set VelvaneBrowser as Default Browser..."},
    };
}

}  // namespace

// initialHomePage_ copies homePage before the body moves it into the field, so homePageChanged
// compares against the text the page started with.
OtherOptionsPage::OtherOptionsPage(const AppSettings& settings, std::string homePage)
    : FieldOptionsPage(kSection, "Other", otherFields(), settings), initialHomePage_(homePage) {
    setText(kHomePage, std::move(homePage));
}

bool OtherOptionsPage::enabled(int id) const {
    // The button is greyed until a callback is set.
    if (id == kDefaultBrowser) return bool(defaultBrowser);
    return FieldOptionsPage::enabled(id);
}

bool OtherOptionsPage::press(int id) {
    // Any other control, and the button when it has no callback, go to the base page.
    if (id != kDefaultBrowser || !defaultBrowser) return FieldOptionsPage::press(id);
    defaultBrowser();
    // Nothing of the page changed.
    return false;
}

}  // namespace velvane
