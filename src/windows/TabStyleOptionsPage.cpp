/*
 * Describes the "Tab Style" page as fields for FieldOptionsPage and handles its single button. The
 * style choice stores 0, 1 or 2. The four colours are Colour fields. The default-colours button
 * has no section or key, so it stores nothing itself.
 */
#include "windows/TabStyleOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = TabStyleOptionsPage;

std::vector<OptionField> tabStyleFields() {
    return {
        {P::kTabPos, Kind::Check, "TabStyle", "TabPos", "Place Tab at &Top"},
        {P::kTabStyle,
         Kind::Choice,
         "TabStyle",
         "TabStyle",
         "Tab &Style:",
         {{0, "Normal Tab"}, {1, "Flat Tab"}, {2, "Flat Button"}}},
        {P::kUnSelColor, Kind::Colour, "TabStyle", "UnSelColor", "&Unselected Tab Color..."},
        {P::kUnSelFontColor, Kind::Colour, "TabStyle", "UnSelFontColor",
         "Unselected Tab &Font Color..."},
        {P::kSelFontColor, Kind::Colour, "TabStyle", "SelFontColor", "Selected Tab F&ont Color..."},
        {P::kSepColor, Kind::Colour, "TabStyle", "SepColor", "Tab Se&parator Color..."},
        {P::kDefaultColours, Kind::Button, "", "", "Use &Default Color Scheme"},
    };
}

}  // namespace

TabStyleOptionsPage::TabStyleOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Tab Style", tabStyleFields(), settings) {}

// Only the default-colours button is handled here: it empties the text of the four colour fields
// and returns true. Any other id returns false.
bool TabStyleOptionsPage::press(int id) {
    if (id != kDefaultColours) return false;
    for (int colour : {kUnSelColor, kUnSelFontColor, kSelFontColor, kSepColor}) setText(colour, "");
    return true;
}

}  // namespace velvane
