/*
 * Describes the "Tab" options page as a list of fields and hands it to FieldOptionsPage, which
 * builds the page under section kSection with the caption "Tab". Each field joins a control id, a
 * kind, a settings section and key, and a caption.
 */
#include "windows/TabOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = TabOptionsPage;

// Number fields use designated initialisers so they can carry ranges: both widths run from 10 to
// 1000 and are tied to the Auto Adjusting Tab box by enabledBy, and Max Chars runs from 1 to 255.
std::vector<OptionField> tabFields() {
    return {
        {P::kMultiLineTab, Kind::Check, "Settings", "MultiLineTab", "Multiple &Rows"},
        {P::kAutoTab, Kind::Check, "Settings", "AutoTab", "&Auto Adjusting Tab"},
        {.id = P::kMaxTabWidth,
         .kind = Kind::Number,
         .key = "MaxTabWidth",
         .caption = "Ma&x Width:",
         .minimum = 10,
         .maximum = 1000,
         .enabledBy = P::kAutoTab},
        {.id = P::kMinTabWidth,
         .kind = Kind::Number,
         .key = "MinTabWidth",
         .caption = "M&in Width:",
         .minimum = 10,
         .maximum = 1000,
         .enabledBy = P::kAutoTab},
        {.id = P::kTabSize,
         .kind = Kind::Number,
         .key = "TabSize",
         .caption = "Max &Chars:",
         .minimum = 1,
         .maximum = 255},
        {P::kShowIndex, Kind::Check, "Settings", "ShowIndex", "Show &Index Number"},
        {P::kShowDot, Kind::Check, "Settings", "ShowDot", "Show \"...\""},
        {P::kShowRead, Kind::Check, "Settings", "ShowRead", "Show Rea&d Icon"},
    };
}

}  // namespace

TabOptionsPage::TabOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Tab", tabFields(), settings) {}

}  // namespace velvane
