#pragma once
#include "platform/PageEngine.h"

namespace velvane {

class CAdFilters;
class CFixedHtmlView;
class CWindowManager;
struct AppSettings;
struct PlatformServices;

// The dialog filter: a page's alert box that no recent click explains is dismissed unseen,
// after the kill confirmation agreed, and so is the question on leaving a page the user never
// touched. Confirm and prompt boxes are always shown.
class DialogFilter {
  public:
    DialogFilter(PlatformServices& platform, const AppSettings& settings, CWindowManager& windows,
                 CAdFilters& filters);

    // Sets info.kill when the dialog is filtered, and records it.
    void check(CFixedHtmlView& view, ScriptDialogInfo& info);

  private:
    // A click or Enter in the active page within the popup time bound.
    bool recentClickInActivePage() const;

    PlatformServices& platform_;
    const AppSettings& settings_;
    CWindowManager& windows_;
    CAdFilters& filters_;
};

}  // namespace velvane
