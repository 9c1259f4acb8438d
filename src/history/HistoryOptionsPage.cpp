/*
 * Describes the History option page as a list of fields for FieldOptionsPage: a check box that
 * turns the recording of visits on, and a day count from 0 to 3650 that is enabled only while that
 * box is checked.
 */
#include "history/HistoryOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = HistoryOptionsPage;

std::vector<OptionField> historyFields() {
    return {
        {P::kRememberHistory, Kind::Check, "Settings", "RememberHistory",
         "&Remember the Pages I Visit"},
        {.id = P::kHistoryDays,
         .kind = Kind::Number,
         .key = "HistoryDays",
         .caption = "&Keep Visited Pages for Days (0 for ever):",
         .minimum = 0,
         .maximum = 3650,
         .enabledBy = P::kRememberHistory},
    };
}

}  // namespace

HistoryOptionsPage::HistoryOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "History", historyFields(), settings) {}

}  // namespace velvane
