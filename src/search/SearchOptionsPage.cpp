/*
 * Builds the Search option page from three check-box fields and hands them, with the page's dialog
 * section, to FieldOptionsPage. Each field ties a control id to a key in the Search settings
 * section and to its label.
 */
#include "search/SearchOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = SearchOptionsPage;

std::vector<OptionField> searchFields() {
    return {
        {P::kMatchCase, Kind::Check, "Search", "SearchMatchCase", "Match &Case"},
        {P::kMatchWhole, Kind::Check, "Search", "SearchMatchWhole", "Match &Whole Word"},
        {P::kNotSaveKeyword, Kind::Check, "Search", "NotSaveKeyword", "&Not Save Keyword"},
    };
}

}  // namespace

SearchOptionsPage::SearchOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Search", searchFields(), settings) {}

}  // namespace velvane
