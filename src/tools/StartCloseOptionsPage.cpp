/*
 * Builds the Start/Close option page from a fixed field list: one heading, then seven check boxes.
 * Each check box carries "CloseMode" and its own "CloseClean..." string. The list is handed, with
 * the "DialogStartProp" section and the page title, to FieldOptionsPage, which the page inherits
 * from.
 */
#include "tools/StartCloseOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = StartCloseOptionsPage;

// Built afresh on each call; the ids run from 1000 upward in the same order as the Control enum.
std::vector<OptionField> startCloseFields() {
    return {
        {P::kCloseMode, Kind::Heading, "", "", "Close Mode"},
        {P::kCleanCookies, Kind::Check, "CloseMode", "CloseCleanCookies", "Clean Cookies"},
        {P::kCleanHistory, Kind::Check, "CloseMode", "CloseCleanHistory", "Clean History"},
        {P::kCleanCache, Kind::Check, "CloseMode", "CloseCleanCache", "Clean Cache"},
        {P::kCleanFormData, Kind::Check, "CloseMode", "CloseCleanFormData",
         "Clean Saved Form Data"},
        {P::kCleanTypedAddress, Kind::Check, "CloseMode", "CloseCleanTypedAddress",
         "Clean Typed Address"},
        {P::kCleanTypedSearch, Kind::Check, "CloseMode", "CloseCleanTypedSearch",
         "Clean Typed Search Keyword"},
        {P::kCleanUndoClose, Kind::Check, "CloseMode", "CloseCleanUndoClose", "Clean Undo Close"},
    };
}

}  // namespace

StartCloseOptionsPage::StartCloseOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Start/Close", startCloseFields(), settings) {}

}  // namespace velvane
