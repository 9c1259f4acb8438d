#include "filters/DialogFilter.h"

#include "app/settings/AppSettings.h"
#include "filters/CAdFilters.h"
#include "filters/FilterLists.h"
#include "filters/KillConfirmation.h"
#include "filters/PopupTiming.h"
#include "platform/PlatformServices.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"

namespace velvane {

DialogFilter::DialogFilter(PlatformServices& platform, const AppSettings& settings,
                           CWindowManager& windows, CAdFilters& filters)
    : platform_(platform), settings_(settings), windows_(windows), filters_(filters) {}

bool DialogFilter::recentClickInActivePage() const {
    CChildFrame* active = windows_.activeWindow();
    if (!active) return false;
    const double elapsed =
        PopupTiming::elapsedSeconds(platform_.clock, active->view().nav.userInputTime());
    return elapsed < PopupTiming::boundSeconds(settings_);
}

void DialogFilter::check(CFixedHtmlView& view, ScriptDialogInfo& info) {
    const AppSettings& settings = settings_;
    if (!settings.useDialogFilter) return;
    // Only an alert is safe to answer unseen. A confirm or prompt decides what the page does
    // next (a "Delete this?" after asynchronous work), and leaving a page with unsaved input
    // asks first: those questions are the user's and are always shown. A page the user never
    // touched holds nothing of the user's, and its question on leaving would only hold up the
    // navigation (its own, unseen, in a page that leaves by itself): it leaves unasked.
    const bool leavingUntouched =
        info.kind == ScriptDialogInfo::Kind::BeforeUnload && view.nav.userInputTime() == 0;
    if (info.kind != ScriptDialogInfo::Kind::Alert && !leavingUntouched) return;
    std::string address = view.engine().locationUrl();
    if (address.empty()) address = view.nav.requestedAddress();
    if (filters_.lists().inPopupUnfilter(address)) return;
    if (!leavingUntouched && settings.notFilterClickDialog && recentClickInActivePage()) return;
    if (!filters_.confirmation().confirm(address, true)) return;
    info.kill = true;
    filters_.confirmation().record(address, KillConfirmation::Dialog);
}

}  // namespace velvane
