/*
 * Describes the Window option page as a table of fields and hands it to FieldOptionsPage under
 * kSection. Each entry ties a control id to its kind, settings section and key, and caption. By
 * kind, it also gives the choices, the number range or the text length.
 */
#include "windows/WindowOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = WindowOptionsPage;

// The NewWindow choices carry their own numbers, which leave gaps (no 1, 4 or 7), so a choice's
// number is not its place in the list.
std::vector<OptionField> windowFields() {
    const std::vector<OptionChoice> sequence{{0, "Tail"}, {1, "Next"}, {2, "Previous"}};
    // Ids come from the Control enum, so table order need not follow enum order: the confirm
    // heading comes before its checks here but after them in the enum. Headings have no section or
    // key. The designated-initializer entries leave the section at its default while the rest name
    // Settings. Interval is bounded to 0 to 3600, MaxWins to 0 to 10000, and StartGroup to 255
    // characters.
    return {
        {P::kNewSequence, Kind::Choice, "Settings", "NewSequence", "&New Window To:", sequence},
        {P::kCloseSequence, Kind::Choice, "Settings", "CloseSequence",
         "&Close Window To:", sequence},
        {P::kActiveNew, Kind::Check, "Settings", "ActiveNew", "&Activate New Windows"},
        {P::kNewWindow,
         Kind::Choice,
         "Settings",
         "NewWindow",
         "Ctrl+N, New &Button:",
         {{0, "Blank Page"},
          {2, "Home Page"},
          {3, "From Clipboard"},
          {5, "Selected Text"},
          {6, "Selected Links"},
          {8, "Current Page"},
          {9, "Current Up Page"},
          {10, "Current Root Page"}}},
        {.id = P::kInterval,
         .kind = Kind::Number,
         .key = "Interval",
         .caption = "Open &Interval(s):",
         .minimum = 0,
         .maximum = 3600},
        {.id = P::kMaxWins,
         .kind = Kind::Number,
         .key = "MaxWins",
         .caption = "Open &Max Once:",
         .minimum = 0,
         .maximum = 10000},
        {P::kKeepOnePage, Kind::Check, "Settings", "KeepOnePage", "At &Least Keep One Blank Page"},
        {P::kFilteBlank, Kind::Check, "Settings", "FilteBlank", "&Filter Blank Windows"},
        {P::kForbidMainTitle, Kind::Check, "Settings", "ForbidMainTitle",
         "Forbid Show Window Main &Title"},
        {P::kOpenHeading, Kind::Heading, "", "", "Open in New Window"},
        {P::kLinkInNewWindow, Kind::Check, "Settings", "LinkInNewWindow", "Link in &Page"},
        {P::kFavInNewWindow, Kind::Check, "Settings", "FavInNewWindow", "Fa&vorites"},
        {P::kHisInNewWindow, Kind::Check, "Settings", "HisInNewWindow", "&History"},
        {P::kFileInNewWindow, Kind::Check, "Settings", "FileInNewWindow", "Local Fil&e"},
        {P::kConfirmHeading, Kind::Heading, "", "", "Close Confirmations"},
        {P::kConfirmCloseAll, Kind::Check, "Settings", "ConfirmCloseAll",
         "Enable Confirm When Close All Pages"},
        {P::kConfirmCloseAllKeepCur, Kind::Check, "Settings", "ConfirmCloseAllKeepCur",
         "Enable Confirm When Close All Pages (Keep Current)"},
        {P::kConfirmCloseLock, Kind::Check, "Settings", "ConfirmCloseLock",
         "Enable Confirm When Close Locked Page"},
        {P::kGroupsHeading, Kind::Heading, "", "", "Groups"},
        {P::kGroupMenuShowMember, Kind::Check, "Settings", "GroupMenuShowMember",
         "Show Member in Group Menu"},
        {P::kCloseAllBeforeNewGroup, Kind::Check, "Settings", "CloseAllBeforeNewGroup",
         "Close All Before Open New Group"},
        {.id = P::kStartGroup,
         .kind = Kind::Text,
         .key = "StartGroup",
         .caption = "Startup &Group:",
         .maxLength = 255},
    };
}

}  // namespace

// The field table is built anew for each page and passed with the settings to FieldOptionsPage.
WindowOptionsPage::WindowOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Window", windowFields(), settings) {}

}  // namespace velvane
