/*
 * Reloads a page view and decides whether a top-level navigation may send form data again. refresh
 * records in view.tools.unattendedRefresh whether the refresh timer started the reload.
 * allowNavigation reads and clears that flag on the next top-level navigation. So a refresh must
 * come before the navigation it governs, and the flag only ever affects that one navigation.
 */
#include "navigation/PageRefresh.h"

#include <utility>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "platform/PlatformServices.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"
#include "windows/PageServices.h"
#include "windows/TabBarLayout.h"

namespace velvane {
namespace {

constexpr int kRefreshStartImage = 1;

}  // namespace

void PageRefresh::refresh(CFixedHtmlView& view, RefreshOrigin origin) {
    if (view.nav.requestedAddress() == "about:blank") return;
    CWindowManager& windows = view.windows();
    // A layout is requested only under the flat-button tab style, and only while the tab's icon is
    // still -1.
    if (view.tabIcon == -1 && view.services().settings.tabStyle == TabStyle::FlatButton)
        windows.requestLayout();
    windows.setTabIcon(view.window(), kRefreshStartImage);
    view.nav.clearForbidNavigation();
    // This is set before the engine reloads so that allowNavigation sees it. A user refresh writes
    // false, which clears a flag left over from an earlier timer refresh.
    view.tools.unattendedRefresh = origin == RefreshOrigin::Timer;
    view.engine().refresh(RefreshLevel::Normal);
    view.nav.setLoadProgress(0);
}

void PageRefresh::completely(CFixedHtmlView& view) {
    view.nav.clearForbidNavigation();
    view.tools.unattendedRefresh = false;
    view.engine().refresh(RefreshLevel::Completely);
    view.nav.setLoadProgress(0);
}

bool PageRefresh::allowNavigation(CFixedHtmlView& view, NavigationInfo& info) {
    if (!info.topLevel) return true;
    // The flag is read and cleared on the first top-level navigation, even one that sends no form
    // data. A later navigation therefore never counts as unattended.
    const bool unattended = std::exchange(view.tools.unattendedRefresh, false);
    if (!info.formResubmission) return true;
    PlatformServices& platform = view.services().platform;
    bool send = false;
    if (unattended) {
        // The status text goes out only when this view is the active page.
        if (view.nav.activePage()) platform.frame.setStatusText(str(ids::FormNotResent));
    } else {
        send = platform.dialogs.messageBox(str(ids::ResendFormData), str(ids::AppTitle),
                                           MessageBox::YesNo | MessageBox::IconQuestion) ==
               MessageBox::IdYes;
    }
    // The navigation is cancelled in both branches whenever nothing is sent: a timer refresh, or
    // the user answering No.
    if (!send) info.cancel = true;
    return send;
}

}  // namespace velvane
