#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Search" option page: how find and highlight match, and whether keywords are kept.
class SearchOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogSearchProp";
    enum Control {
        kMatchCase = 1000,
        kMatchWhole,
        kNotSaveKeyword,
    };

    explicit SearchOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
