/*
 * Describes the Page Tools option page as a list of fields and hands the list to FieldOptionsPage
 * under kSection. Each field ties a control id to a section, a key and a caption. Headings carry
 * an empty section and key.
 */
#include "navigation/PageToolsOptionsPage.h"

#include "navigation/AutoRefresh.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = PageToolsOptionsPage;

// Refresh frequency takes its range from AutoRefresh's limits. The 32-character limit on BGColor
// matches isColourText. In each choice, the stored value is paired with its caption, and for
// AutoScrollPage the stored values are not in caption order.
std::vector<OptionField> pageToolFields() {
    return {
        {P::kRefreshHeading, Kind::Heading, "", "", "Auto Refresh"},
        {P::kAutoRefreshActive, Kind::Check, "Settings", "AutoRefreshActive",
         "Enable Auto Refresh Current Page"},
        {.id = P::kAutoRefresh,
         .kind = Kind::Number,
         .key = "AutoRefresh",
         .caption = "Refresh &Frequency (S):",
         .minimum = AutoRefresh::kLowest,
         .maximum = AutoRefresh::kHighest},
        {P::kScrollHeading, Kind::Heading, "", "", "Auto Scroll"},
        {P::kSrSpeed,
         Kind::Choice,
         "Settings",
         "SrSpeed",
         "&Speed:",
         {{1, "Slow"}, {2, "Medium"}, {3, "Fast"}}},
        {P::kAutoScrollPage,
         Kind::Choice,
         "Settings",
         "AutoScrollPage",
         "Scroll &Once:",
         {{0, "One Line"}, {4, "1/4 Page"}, {2, "1/2 Page"}, {1, "One Page"}}},
        {P::kAutoScrollAfterDL, Kind::Check, "Settings", "AutoScrollAfterDL",
         "Auto Scroll &After Downloading"},
        {P::kMouseCtrlSpeed, Kind::Check, "Settings", "MouseCtrlSpeed",
         "Use &Mouse to Control Speed"},
        {P::kDisplayHeading, Kind::Heading, "", "", "Display"},
        {.id = P::kBGColor,
         .kind = Kind::Text,
         .key = "BGColor",
         .caption = "&Background Color:",
         .maxLength = 32},
        {P::kAutoSetBG, Kind::Check, "Settings", "AutoSetBG", "Auto Show Background &Color"},
        {P::kDefFontSize,
         Kind::Choice,
         "Settings",
         "DefFontSize",
         "&Text Size of New Pages:",
         {{0, "Largest"}, {1, "Large"}, {2, "Medium"}, {3, "Small"}, {4, "Smallest"}}},
    };
}

}  // namespace

PageToolsOptionsPage::PageToolsOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Page Tools", pageToolFields(), settings) {}

}  // namespace velvane
