#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/PageEngine.h"

namespace velvane {

class CAdFilters;
class CChildFrame;
class CFixedHtmlView;
class CCollectors;
class CWindowManager;
struct PageServices;

// The popup filter: decides about every new window a page asks for, and checks the first
// navigations of pages against the popup lists and the open tabs.
class PopupFilter {
  public:
    // The link under the click is only read within this many seconds of the click.
    static constexpr double kLinkReadLimit = 4.0;

    // What a page window remembers of the last page window it opened.
    struct LastChild {
        std::uint64_t serial = 0;
        std::int64_t createdMicros = 0;
    };

    PopupFilter(PageServices& services, CWindowManager& windows, CCollectors& collectors,
                CAdFilters& filters);

    // The new-window procedure: either info stays cancelled (no window), or a hidden page
    // window is opened for the page and its engine handed back in info.adopt.
    void newWindow(CFixedHtmlView& view, NewWindowInfo& info);

    // The list check of a normalised address; true when the page was blocked and its close
    // posted. inBeforeNavigate: BeforeNavigate2 (else DocumentComplete).
    bool listCheck(CFixedHtmlView& view, const std::string& address, bool inBeforeNavigate);
    // The duplicate check of a popup page's navigation; true when it was cancelled.
    bool duplicateCheck(CFixedHtmlView& view, const std::string& address);
    // The deferred check of an automatic popup's first navigation; true when it was cancelled.
    bool deferredCheck(CFixedHtmlView& view, const std::string& address);
    // The tab index of a page window other than window whose requested address is the
    // (normalised) address; -1 when there is none or duplicates are not filtered.
    int duplicateTest(const std::string& address, const CChildFrame* window) const;

    // Handed from the new-window procedure to the window it opens next.
    bool pendingDeferredCheck() const { return pendingDeferredCheck_; }
    // Nothing when the window remembers no child.
    const LastChild* lastChild(const CChildFrame& window) const;

  private:
    enum class Decision { Allow, Kill };
    Decision decide(CFixedHtmlView& view, bool userGesture);
    // userGesture: the engine says a user action (or a script the program ran) asked for it.
    Decision automatic(CFixedHtmlView& view, bool userGesture);
    // Kill, unless the decision moves to the new window's first navigation.
    Decision kill();
    void open(CFixedHtmlView& view, NewWindowInfo& info);
    void block(CFixedHtmlView& view, const std::string& address, int loadProgress);
    // Load progress 0 and, for the active page of a web or local address, the first progress
    // image on its tab.
    void startProgress(CFixedHtmlView& view, const std::string& address);

    PageServices& services_;
    CWindowManager& windows_;
    CCollectors& collectors_;
    CAdFilters& filters_;
    bool pendingDeferredCheck_ = false;
    // Keyed by the serial of the page window that opened the child.
    std::unordered_map<std::uint64_t, LastChild> lastChildren_;
};

}  // namespace velvane
