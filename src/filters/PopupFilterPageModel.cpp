/*
 * Copies the popup switches, the two filter lists and the snapped time bound from AppSettings into
 * the page's fields, lets the page edit them, and writes them back through store. The integer
 * settings become bools on the way in and 1 or 0 on the way out. The bound is kept on the slider's
 * steps and written only when it changed. boundSettings names the setting keys the page covers,
 * and dialog describes the page's controls for translation.
 */
#include "filters/PopupFilterPageModel.h"

#include <algorithm>

#include "app/settings/AppSettings.h"
#include "filters/FilterListPair.h"
#include "filters/FilterLists.h"

namespace velvane {

PopupFilterPageModel::PopupFilterPageModel(const AppSettings& settings, const CFilterLists& lists)
    : killPop(settings.killPop != 0),
      killAutoWin(settings.killAutoWin != 0),
      killDupWin(settings.killDupWin != 0),
      killListWin(settings.killListWin != 0),
      notConfirmPopupFilter(settings.notConfirmPopupFilter != 0),
      playPopupFilterSound(settings.playPopupFilterSound != 0),
      filterRefresh(settings.filterRefresh != 0),
      notFilterClickDialog(settings.notFilterClickDialog != 0),
      filterList(lists.popupFilter()),
      unfilterList(lists.popupUnfilter()),
      bound_(snapped(settings.popupBound)),
      initialBound_(bound_) {}

int PopupFilterPageModel::snapped(int value) {
    // This rounds to the nearest step, with a half step rounding up. For 95, (15 + 10) / 20 gives
    // 1 step, so 100; for 89, (9 + 10) / 20 gives 0, so 80. A value of 200 clamps to 160, and 40
    // clamps to 80.
    const int clamped = std::clamp(value, kBoundMin, kBoundMax);
    const int steps = (clamped - kBoundMin + kBoundStep / 2) / kBoundStep;
    return kBoundMin + steps * kBoundStep;
}

void PopupFilterPageModel::setBound(int value) {
    bound_ = snapped(value);
}

// Example: a stored 95 snaps to 100 at load. Saving without touching the slider keeps 95, and
// moving the slider away and back to 100 also writes nothing, since 100 equals initialBound_.
void PopupFilterPageModel::store(AppSettings& edited) const {
    edited.killPop = killPop ? 1 : 0;
    edited.killAutoWin = killAutoWin ? 1 : 0;
    edited.killDupWin = killDupWin ? 1 : 0;
    edited.killListWin = killListWin ? 1 : 0;
    edited.notConfirmPopupFilter = notConfirmPopupFilter ? 1 : 0;
    edited.playPopupFilterSound = playPopupFilterSound ? 1 : 0;
    edited.filterRefresh = filterRefresh ? 1 : 0;
    edited.notFilterClickDialog = notFilterClickDialog ? 1 : 0;
    // A stored value between the steps stays until the slider is moved.
    if (bound_ != initialBound_) edited.popupBound = bound_;
}

// The keys match the fields that store writes, one for one and in the same order, with PopupBound
// last.
std::vector<SettingKey> PopupFilterPageModel::boundSettings() const {
    return {{"Settings", "KillPop"},
            {"Settings", "KillAutoWin"},
            {"Settings", "KillDupWin"},
            {"Settings", "KillListWin"},
            {"Settings", "NotConfirmPopupFilter"},
            {"Settings", "PlayPopupFilterSound"},
            {"Settings", "FilterRefresh"},
            {"Settings", "NotFilterClickDialog"},
            {"Settings", "PopupBound"}};
}

TranslatableDialog PopupFilterPageModel::dialog(const Language& language) const {
    using Kind = DialogControl::Kind;
    TranslatableDialog dialog{
        kSection,
        "Popup Filter",
        {{kKillPopId, Kind::Check, "Enable Filter Popup Ad Window", {}, -1},
         {kKillAutoWinId, Kind::Check, "Enable Filter Auto Popup Ad Window", {}, -1},
         {kKillDupWinId, Kind::Check, "Enable Filter Duplicate Popup Ad Window", {}, -1},
         {kKillListWinId, Kind::Check, "Enable Filter List Popup Ad Window (can use *)", {}, -1},
         {kNotConfirmId,
          Kind::Check,
          "Don't Show Confirm Dialog of Filter Auto Popup Ad Window",
          {},
          -1},
         {kPlaySoundId, Kind::Check, "Play Sound When Filter Popup Ad Window", {}, -1},
         {kFilterRefreshId, Kind::Check, "Filter Auto Popup Ad Window When Refresh Page", {}, -1},
         {kNotFilterClickDialogId,
          Kind::Check,
          "Disable Filter Dialog Window When Click Page",
          {},
          -1},
         {kLevelLabelId, Kind::Static, "Auto Popup Filter Level:", {}, -1},
         {kStrictId, Kind::Static, "Strict", {}, -1},
         {kNormalId, Kind::Static, "Normal", {}, -1},
         {kLooseId, Kind::Static, "Loose", {}, -1}}};
    // The list controls are appended before translation, so their labels are translated with the
    // rest.
    FilterListPair::addControls(dialog.controls, "Popup Filter List:", "Popup UnFilter List:");
    DialogTranslator(language).translate(dialog);
    return dialog;
}

}  // namespace velvane
