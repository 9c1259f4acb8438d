/*
 * Builds the field table for the collector option page and hands it, with the page's settings
 * section, to FieldOptionsPage, which does the rest of the page's work. Each check field is tied
 * to a key in the "Collector" group. The two headings have an empty section and key, and the
 * transparency field is a number limited to 5 through 255.
 */
#include "pagedata/CollectorOptionsPage.h"

namespace velvane {
namespace {

using Kind = OptionField::Kind;
using P = CollectorOptionsPage;

// Every check field of this page shares the "Collector" section, so only the id, key and caption
// differ.
OptionField collectorSwitch(int id, const char* key, const char* caption) {
    return {.id = id, .kind = Kind::Check, .section = "Collector", .key = key, .caption = caption};
}

std::vector<OptionField> collectorFields() {
    return {
        {P::kGeneralHeading, Kind::Heading, "", "", "Collector General"},
        collectorSwitch(P::kOutputSaveTime, "OutputSaveTime", "Add Current &Time Before Content"),
        collectorSwitch(P::kCollectorAddtoBottom, "CollectorAddtoBottom",
                        "Add New Content to &Bottom"),
        {P::kOutputHeading, Kind::Heading, "", "", "Collector of Output"},
        collectorSwitch(P::kOutputSaveFilter, "OutputSaveFilter", "Save &Popup Filter Information"),
        collectorSwitch(P::kOutputSaveUrlFilter, "OutputSaveUrlFilter",
                        "Save &Content Filter Information"),
        collectorSwitch(P::kOutputSavePage, "OutputSavePage", "Save Pa&ge Saved Information"),
        collectorSwitch(P::kOutputSaveImg, "OutputSaveImg", "Save &Image Saved Information"),
        collectorSwitch(P::kOutputSaveText, "OutputSaveText", "Save Te&xt Saved Information"),
        collectorSwitch(P::kOutputAutoClean, "OutputAutoClean",
                        "&Auto Clean Collector Output When Exit"),
        {.id = P::kCollectorTrans,
         .kind = Kind::Number,
         .key = "CollectorTrans",
         .caption = "Transparent (5 ~ 255):",
         .minimum = 5,
         .maximum = 255},
    };
}

}  // namespace

// The field table is built afresh for each page object.
CollectorOptionsPage::CollectorOptionsPage(const AppSettings& settings)
    : FieldOptionsPage(kSection, "Collector", collectorFields(), settings) {}

}  // namespace velvane
