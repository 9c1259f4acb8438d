/*
 * Describes the Bars option page as a list of fields, which FieldOptionsPage shows, reads and
 * stores. Each field's id is a member of ChromeOptionsPage's Control enum. Headings carry empty
 * third and fourth members and only a caption, while check, text, number and choice fields name
 * their key. kStatusLetters is declared in the enum but has no field here.
 */
#include "ui/ChromeOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = ChromeOptionsPage;

// Positional entries follow the member order id, kind, an unnamed third member holding "Monitor"
// or "Settings", key, caption and choices. Designated entries set only what they name.
std::vector<OptionField> chromeFields() {
    return {
        {P::kStatusHeading, Kind::Heading, "", "", "Status Bar"},
        {.id = P::kStatusDispFormat,
         .kind = Kind::Text,
         .key = "StatusDispFormat",
         .caption = "&Information Field (letters A to U):",
         .maxLength = 255},
        {P::kMonitorHeading, Kind::Heading, "", "", "Monitor"},
        {P::kShowMonitor, Kind::Check, "Monitor", "ShowMonitor", "Show &Monitor at Start"},
        {.id = P::kMonitorTrans,
         .kind = Kind::Number,
         .key = "MonitorTrans",
         .caption = "Transparent (5 ~ 255):",
         .minimum = 5,
         .maximum = 255},
        {P::kToolbarHeading, Kind::Heading, "", "", "Toolbar"},
        {P::kTextLabel,
         Kind::Choice,
         "Settings",
         "TextLabel",
         "&Text options:",
         {{0, "No text labels"}, {1, "Show text labels"}, {2, "Selective text on right"}}},
        {P::kSmallToolbar, Kind::Check, "Settings", "SmallToolbar", "&Small Icons"},
        {P::kColorIcon, Kind::Check, "Settings", "ColorIcon", "Use &Color Icons"},
        {P::kAnimateIcon, Kind::Check, "Settings", "AnimateIcon", "&Animate Icon While Loading"},
        {P::kDisableBackground, Kind::Check, "Settings", "DisableBackground",
         "Disable &Background"},
    };
}

}  // namespace

// Hands kSection, the caption "Bars", the fields and the settings to FieldOptionsPage, which does
// all the work.
ChromeOptionsPage::ChromeOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Bars", chromeFields(), settings) {}

}  // namespace velvane
