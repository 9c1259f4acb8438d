#pragma once
#include "platform/PageEngine.h"

namespace velvane {

class CAdFilters;
class CFixedHtmlView;
class CMainFrame;

// The dialog filter: a page's alert, confirm or prompt box that no recent click explains is
// answered unseen, after the kill confirmation agreed.
class DialogFilter {
  public:
    DialogFilter(CMainFrame& frame, CAdFilters& filters);

    // Sets info.kill when the dialog is filtered, and records it.
    void check(CFixedHtmlView& view, ScriptDialogInfo& info);

  private:
    // A click or Enter in the active page within the popup time bound.
    bool recentClickInActivePage() const;

    CMainFrame& frame_;
    CAdFilters& filters_;
};

}  // namespace velvane
