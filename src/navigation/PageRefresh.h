#pragma once
#include "platform/PageEngine.h"

namespace velvane {

class CFixedHtmlView;

// Who asked for a refresh: the user (a command, a key, a tab click) or the refresh timer.
enum class RefreshOrigin { User, Timer };

// The one refresh operation behind every refresh command, and the guard that keeps a reload
// from sending a page's form data again unasked.
class PageRefresh {
  public:
    // Reloads the page normally; about:blank is left alone. The tab shows the first loading
    // image at once.
    static void refresh(CFixedHtmlView& view, RefreshOrigin origin = RefreshOrigin::User);
    // Reloads the page bypassing the cache (also about:blank).
    static void completely(CFixedHtmlView& view);

    // Called with every navigation the engine asks about, before its other checks: false (and
    // the navigation cancelled) when it would send form data again and the user says no, or
    // nobody is there to ask because the refresh timer started it.
    static bool allowNavigation(CFixedHtmlView& view, NavigationInfo& info);
};

}  // namespace velvane
