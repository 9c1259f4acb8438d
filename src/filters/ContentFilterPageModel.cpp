/*
 * Copies the content filter settings and both content lists into an editable page, writes the
 * switches and the replacement HTML back through store, and builds the page's translated dialog.
 */
#include "filters/ContentFilterPageModel.h"

#include "app/settings/AppSettings.h"
#include "filters/FilterListPair.h"
#include "filters/FilterLists.h"

namespace velvane {

// Nonzero settings become true. The editors start from copies of the current content lists.
ContentFilterPageModel::ContentFilterPageModel(const AppSettings& settings,
                                               const CFilterLists& lists)
    : useUrlFilter(settings.useUrlFilter != 0),
      killBlank(settings.killBlank != 0),
      blankContent(settings.blankContent),
      filterList(lists.contentFilter()),
      unfilterList(lists.contentUnfilter()) {}

// Writes back only the three settings. The lists stay in filterList and unfilterList for the
// caller to take.
void ContentFilterPageModel::store(AppSettings& edited) const {
    edited.useUrlFilter = useUrlFilter ? 1 : 0;
    edited.killBlank = killBlank ? 1 : 0;
    edited.blankContent = blankContent;
}

// Names exactly the three keys that store writes.
std::vector<SettingKey> ContentFilterPageModel::boundSettings() const {
    return {{"Settings", "UseUrlFilter"}, {"Filter", "KillBlank"}, {"Filter", "BlankContent"}};
}

TranslatableDialog ContentFilterPageModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{
        kSection,
        "Content Filter",
        {{kUseUrlFilterId, Kind::Check, "Enable Filter List Ad Content (Can use *)", {}, -1},
         {kKillBlankId, Kind::Check, "Kill Blank Ad Content As:", {}, -1}}};
    // The list controls are appended before translation, so they are translated together with the
    // check boxes.
    FilterListPair::addControls(dialog.controls, "Content Filter List:", "Content UnFilter List:");
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
