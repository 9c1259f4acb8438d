#pragma once
#include <vector>

#include "app/language/DialogTranslator.h"

namespace velvane {

// The labels and buttons of an option page's filter and unfilter lists: both filter pages give
// them the same ids.
struct FilterListPair {
    static constexpr int kFilterLabelId = 1150;
    static constexpr int kUnfilterLabelId = 1151;
    static constexpr int kFilterInsertId = 1002;
    static constexpr int kFilterEditId = 1003;
    static constexpr int kFilterDeleteId = 1004;
    static constexpr int kUnfilterInsertId = 1006;
    static constexpr int kUnfilterDeleteId = 1007;
    static constexpr int kUnfilterEditId = 1008;

    // Adds their entries to a page's text table.
    static void addControls(std::vector<DialogControl>& controls, const char* filterLabel,
                            const char* unfilterLabel);
};

}  // namespace velvane
