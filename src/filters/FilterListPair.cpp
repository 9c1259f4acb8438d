/*
 * Appends the two list labels, with their text passed in, and the six list buttons to an option
 * page's control table.
 */
#include "filters/FilterListPair.h"

namespace velvane {

void FilterListPair::addControls(std::vector<DialogControl>& controls, const char* filterLabel,
                                 const char* unfilterLabel) {
    using Kind = DialogControl::Kind;
    // The & in each caption marks its access key. The six buttons use six different letters (I, E,
    // D, n, d, l), so both lists' buttons can be reached on one page.
    controls.insert(controls.end(), {{kFilterLabelId, Kind::Static, filterLabel, {}, -1},
                                     {kUnfilterLabelId, Kind::Static, unfilterLabel, {}, -1},
                                     {kFilterInsertId, Kind::Button, "&Insert", {}, -1},
                                     {kFilterEditId, Kind::Button, "&Edit", {}, -1},
                                     {kFilterDeleteId, Kind::Button, "&Delete", {}, -1},
                                     {kUnfilterInsertId, Kind::Button, "I&nsert", {}, -1},
                                     {kUnfilterEditId, Kind::Button, "E&dit", {}, -1},
                                     {kUnfilterDeleteId, Kind::Button, "De&lete", {}, -1}});
}

}  // namespace velvane
