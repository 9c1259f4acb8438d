#pragma once
#include <webkit2/webkit2.h>

#include "platform/PageEngine.h"

namespace velvane {

// A page's alert, confirm and prompt boxes as the logic sees them.
class PageScriptDialogs {
  public:
    static ScriptDialogInfo describe(WebKitScriptDialog* dialog);
    // Answers the box as if the user had dismissed it, without showing it.
    static void dismiss(WebKitScriptDialog* dialog);
};

}  // namespace velvane
