#pragma once
#include <webkit2/webkit-web-extension.h>

namespace velvane {

// Tells the view when a page's script fails: JavaScript errors the page leaves unhandled reach
// the console as error messages (a window.onerror handler that returns true keeps them away).
class ScriptErrorReporter {
  public:
    // Message name, extension to view; the payload is the error text.
    static constexpr const char* kScriptErrorMessage = "velvane.script-error";

    static void attach(WebKitWebPage* page);

  private:
    static void onConsoleMessage(WebKitWebPage* page, WebKitConsoleMessage* message, gpointer);
};

}  // namespace velvane
