#include "filters/ContentFilterPageModel.h"

#include "app/AppSettings.h"
#include "filters/FilterLists.h"

namespace velvane {

ContentFilterPageModel::ContentFilterPageModel(const AppSettings& settings,
                                               const CFilterLists& lists)
    : useUrlFilter(settings.useUrlFilter != 0),
      killBlank(settings.killBlank != 0),
      blankContent(settings.blankContent),
      filterList(lists.contentFilter()),
      unfilterList(lists.contentUnfilter()) {}

void ContentFilterPageModel::store(AppSettings& edited) const {
    edited.useUrlFilter = useUrlFilter ? 1 : 0;
    edited.killBlank = killBlank ? 1 : 0;
    edited.blankContent = blankContent;
}

TranslatableDialog ContentFilterPageModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{
        kSection,
        "Content Filter",
        {{kUseUrlFilterId, Kind::Check, "Enable Filter List Ad Content (Can use *)", {}, -1},
         {kFilterListLabelId, Kind::Static, "Content Filter List:", {}, -1},
         {kUnfilterListLabelId, Kind::Static, "Content UnFilter List:", {}, -1},
         {kFilterInsertId, Kind::Button, "&Insert", {}, -1},
         {kFilterEditId, Kind::Button, "&Edit", {}, -1},
         {kFilterDeleteId, Kind::Button, "&Delete", {}, -1},
         {kUnfilterInsertId, Kind::Button, "I&nsert", {}, -1},
         {kUnfilterEditId, Kind::Button, "E&dit", {}, -1},
         {kUnfilterDeleteId, Kind::Button, "De&lete", {}, -1},
         {kKillBlankId, Kind::Check, "Kill Blank Ad Content As:", {}, -1}}};
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
