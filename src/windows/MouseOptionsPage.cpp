/*
 * Builds the Mouse option page as a table of fields and hands it to FieldOptionsPage. Each entry
 * ties a control id to a kind, to the settings section and key it is stored under, and to a label
 * with its & accelerator. Choice entries also carry their numbered choices.
 */
#include "windows/MouseOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = MouseOptionsPage;

std::vector<OptionField> mouseFields(const std::vector<MenuItem>& mainMenu) {
    // The same eight actions serve the double, middle and Ctrl + right click settings, each stored
    // as its number.
    const std::vector<OptionChoice> actions{
        {0, "None"},      {1, "Close Window"}, {2, "Save As"}, {3, "Save HTML"},
        {4, "Auto Save"}, {5, "Lock Window"},  {6, "Refresh"}, {7, "Auto Sort Save"}};
    // The two blank-area choices offer the main menu's commands, made into choices by
    // FieldOptionsPage::commandChoices.
    const std::vector<OptionChoice> commands = FieldOptionsPage::commandChoices(mainMenu);
    // Entries follow the control enum's order; the heading has no section or key and only labels
    // the two blank-area fields after it.
    return {
        {P::kClickClose,
         Kind::Choice,
         "Settings",
         "ClickClose",
         "Click Icon &Close:",
         {{0, "Disable"}, {1, "Right Key"}, {2, "Left Key"}}},
        {P::kAllowDbc, Kind::Choice, "Settings", "AllowDBC", "&Left Double Click:", actions},
        {P::kAllowMc, Kind::Choice, "Settings", "AllowMC", "&Middle Click:", actions},
        {P::kAllowRc, Kind::Choice, "Settings", "AllowRC", "&Right Click + Ctrl:", actions},
        {P::kBlankHeading, Kind::Heading, "", "", "Double Click Tab Blank Area"},
        {P::kLeftDoubleClickBlank, Kind::Choice, "Settings", "LDbClickTabBlank",
         "L&eft Key:", commands},
        {P::kRightDoubleClickBlank, Kind::Choice, "Settings", "RDbClickTabBlank",
         "R&ight Key:", commands},
        {P::kWheelOnTab, Kind::Check, "Mouse", "WheelOnTab", "&Wheel On Tab"},
        {P::kWheelTab, Kind::Check, "Mouse", "WheelTab",
         "Wheel Switches Tabs While &Press Mouse Right Button"},
        {P::kRMouseDrag, Kind::Check, "Mouse", "RMouseDrag", "Right Button &Drag"},
        {P::kRMouseGesture, Kind::Check, "Mouse", "RMouseGesture", "Right Button &Gestures"},
    };
}

}  // namespace

// kSection is the page's own section, apart from the Settings and Mouse sections the fields are
// stored in.
MouseOptionsPage::MouseOptionsPage(const AppSettings& settings,
                                   const std::vector<MenuItem>& mainMenu)
    : FieldOptionsPage(kSection, "Mouse", mouseFields(mainMenu), settings) {}

}  // namespace velvane
