/*
 * Decides whether a filtered window's address is killed, asking through the confirmation dialog
 * only for automatic popups, and adds one collector line per filtered item. confirm may play the
 * filter sound, add the edited address to the popup filter list and store the don't-show choice in
 * the settings file; record only formats the line and hands it to the collectors.
 */
#include "filters/KillConfirmation.h"

#include <filesystem>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "app/settings/SettingsStore.h"
#include "filters/CAdFilters.h"
#include "filters/FilterDialogs.h"
#include "filters/PopupConfirmModel.h"
#include "pagedata/CCollectors.h"
#include "pagedata/CollectorPage.h"
#include "platform/PlatformServices.h"

namespace velvane {
namespace {

// Maps an event kind to its collector text id. Automatic, or any value outside the enum, falls
// through to the automatic popup text.
int textOf(KillConfirmation::Kind kind) {
    switch (kind) {
        case KillConfirmation::UserList:
            return ids::UserListFiltered;
        case KillConfirmation::Dialog:
            return ids::DialogFiltered;
        case KillConfirmation::Automatic:
            break;
    }
    return ids::AutoPopupFiltered;
}

}  // namespace

KillConfirmation::KillConfirmation(PlatformServices& platform, const AppPaths& paths,
                                   AppSettings& settings, CCollectors& collectors,
                                   CAdFilters& filters)
    : platform_(platform),
      paths_(paths),
      settings_(settings),
      collectors_(collectors),
      filters_(filters) {}

std::string KillConfirmation::soundFile() const {
    return paths_.resourceFolder + "PopFilter.wav";
}

void KillConfirmation::playSound() {
    platform_.sound.playFile(soundFile());
}

bool KillConfirmation::confirm(const std::string& address, bool automatic) {
    AppSettings& settings = settings_;
    // This is the non-throwing is_regular_file overload: a missing or unreadable path just yields
    // false, and the sound is skipped.
    std::error_code error;
    if (settings.playPopupFilterSound && std::filesystem::is_regular_file(soundFile(), error))
        playSound();
    if (!automatic) return true;
    if (filters_.lists().inPopupFilter(address) || settings.notConfirmPopupFilter ||
        address == "about:blank")
        return true;

    // The dialog edits model.address in place, so on OK the edited text, not the original one, is
    // what goes to the list. An address emptied by the user is skipped.
    PopupConfirmModel model;
    model.address = address;
    const bool kill = filters_.dialogs().confirmPopupKill(model);
    // popupListsChanged runs only when addToPopupFilter returns true.
    if (kill && model.addToList && !model.address.empty() &&
        filters_.lists().addToPopupFilter(model.address))
        filters_.popupListsChanged();
    // Any earlier return leaves this block unreached, so notConfirmPopupFilter is 0 here. The
    // choice is stored even when the user cancels. Example: with the box ticked, 1 differs from 0,
    // so the setting is set and written to the file at once; with the box unticked, nothing is
    // written.
    const int dontShow = model.dontShowAgain ? 1 : 0;
    if (dontShow != settings.notConfirmPopupFilter) {
        settings.notConfirmPopupFilter = dontShow;
        SettingsStore(paths_.settingsFile).writeInt("Settings", "NotConfirmPopupFilter", dontShow);
    }
    return kill;
}

void KillConfirmation::record(const std::string& address, Kind kind) {
    // The collector line counts the item itself, whether or not OutputSaveFilter keeps it.
    collectors_.addLine(str(textOf(kind)) + address, CollectorKind::PopupFiltered);
}

}  // namespace velvane
