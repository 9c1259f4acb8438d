/*
 * Puts the subscriptions' hiding sheets on each page view. A navigation stores its address on the
 * view and applies the sheets. A refresh applies them again to every window, using the address
 * each view stored. Each apply sets the generic sheet, and changes the site sheet only when its
 * text differs from the copy the view keeps.
 */
#include "filters/ElementHidingStyles.h"

#include "app/settings/AppSettings.h"
#include "filters/subscriptions/SubscriptionRules.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"

namespace velvane {

ElementHidingStyles::ElementHidingStyles(const AppSettings& settings,
                                         const SubscriptionRules& rules, CWindowManager& windows)
    : settings_(settings), rules_(rules), windows_(windows) {}

void ElementHidingStyles::navigationAccepted(CFixedHtmlView& view, const std::string& address) {
    // Kept so that refreshAll can apply this page's sheets again later without a new navigation.
    view.hidingAddress = address;
    apply(view, address);
}

void ElementHidingStyles::refreshAll() {
    for (const auto& window : windows_.allWindows())
        apply(window->view(), window->view().hidingAddress);
}

void ElementHidingStyles::apply(CFixedHtmlView& view, const std::string& address) {
    SubscriptionRules::PageHiding hiding;
    // With the content filter off or the rules inactive, a default PageHiding is applied in place
    // of the subscription sheets.
    if (settings_.useUrlFilter && rules_.active()) hiding = rules_.hidingFor(address);
    IPageEngine& engine = view.engine();
    engine.setSharedUserStyle(UserStyle::HideGeneric, hiding.generic);
    // The site's sheet changes only with the site; taking it again would restyle the page.
    if (hiding.site != view.siteHiding) {
        view.siteHiding = std::move(hiding.site);
        engine.setUserStyle(UserStyle::HideSite, view.siteHiding);
    }
}

}  // namespace velvane
