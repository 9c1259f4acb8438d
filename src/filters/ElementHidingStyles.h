#pragma once
#include <string>

namespace velvane {

struct AppSettings;
class CFixedHtmlView;
class CWindowManager;
class SubscriptionRules;

// Puts the subscriptions' element-hiding sheets on the pages as user style sheets, so that
// hidden elements never show and no page script can see or undo it: the generic sheet every page
// shares, and the sheet of the page's own site, taken when a page starts loading a document
// (redirects included). Nothing is hidden while the content filter is off.
class ElementHidingStyles {
  public:
    ElementHidingStyles(const AppSettings& settings, const SubscriptionRules& rules,
                        CWindowManager& windows);

    // A page window's top-level navigation to address was accepted.
    void navigationAccepted(CFixedHtmlView& view, const std::string& address);
    // The rules or the content filter's switch changed: every page takes its sheets again.
    void refreshAll();

  private:
    void apply(CFixedHtmlView& view, const std::string& address);

    const AppSettings& settings_;
    const SubscriptionRules& rules_;
    CWindowManager& windows_;
};

}  // namespace velvane
