#pragma once
#include <string>

#include "app/language/DialogTranslator.h"
#include "filters/FilterListEditor.h"
#include "ui/options/OptionsPage.h"

namespace velvane {

class CFilterLists;
class Language;
struct AppSettings;

// The content filter option page without a toolkit: the content filter switch with its two
// lists, and the content script's switch and replacement HTML.
class ContentFilterPageModel : public OptionsPage {
  public:
    static constexpr const char* kSection = "DialogContentFilter";
    static constexpr int kUseUrlFilterId = 1181;
    static constexpr int kFilterListId = 1101;
    static constexpr int kUnfilterListId = 1102;
    static constexpr int kKillBlankId = 1467;
    static constexpr int kBlankContentId = 1468;

    ContentFilterPageModel(const AppSettings& settings, const CFilterLists& lists);

    bool useUrlFilter;
    bool killBlank;
    std::string blankContent;
    FilterListEditor filterList;
    FilterListEditor unfilterList;

    // The lists and their buttons follow the content filter switch; the replacement HTML
    // follows its own switch.
    bool listsEnabled() const { return useUrlFilter; }
    bool blankContentEnabled() const { return killBlank; }

    void store(AppSettings& edited) const override;
    std::vector<SettingKey> boundSettings() const override;

    TranslatableDialog dialog(const Language& language) const override;
};

}  // namespace velvane
