/*
 * Holds the open dialog's state: the switches come from the settings and the list from the typed
 * address store, and browse and confirm move the user's choices into the text and back into the
 * settings.
 */
#include "navigation/OpenDialogModel.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "navigation/TypedAddressList.h"
#include "platform/Dialogs.h"

namespace velvane {

OpenDialogModel::OpenDialogModel(const AppSettings& settings, const IPlatformValues& typedStore)
    : directOpenFile(settings.directOpenFile != 0),
      openInNew(settings.openInNew != 0),
      items_(TypedAddressList::readStore(typedStore)) {}

bool OpenDialogModel::browse(IDialogs& dialogs) {
    const auto files =
        dialogs.openFiles(str(ids::OpenCaption), fileFilters(str(ids::OpenFileFilter)), {}, false);
    // A cancelled chooser or an empty first path leaves the text alone and keeps the dialog open.
    if (files.empty() || files.front().empty()) return false;
    text = files.front();
    return directOpenFile;
}

void OpenDialogModel::confirm(AppSettings& settings) const {
    // The settings keep the switches as integers, so true is written as 1 and false as 0.
    settings.directOpenFile = directOpenFile ? 1 : 0;
    settings.openInNew = openInNew ? 1 : 0;
}

TranslatableDialog OpenDialogModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{
        kSection,
        "Open File",
        {{kAddressLabelId, Kind::Static, "Address of URL or File or Folder:", {}, -1},
         {kDirectOpenId, Kind::Check, "Direct Open Local File", {}, -1},
         {kOpenInNewId, Kind::Check, "Open In New Window", {}, -1},
         {kBrowseId, Kind::Button, "B&rowse...", {}, -1},
         {1, Kind::Button, "&OK", {}, -1},
         {2, Kind::Button, "&Cancel", {}, -1}}};
    // The control texts are translated for kSection before the dialog is returned.
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
