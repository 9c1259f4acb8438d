/*
 * Forwards each JavaScript error that a page's console receives to the view as a script-error
 * message. The console handler is attached once for each page.
 */
#include "webext/ScriptErrorReporter.h"

#include "platform/Guard.h"
#include "webext/ExtensionMessageRouter.h"

namespace velvane {

void ScriptErrorReporter::attach(WebKitWebPage* page) {
    // No user data is passed; the handler takes the page from the signal's own arguments.
    g_signal_connect(page, "console-message-sent",
                     G_CALLBACK(&ScriptErrorReporter::onConsoleMessage), nullptr);
}

void ScriptErrorReporter::onConsoleMessage(WebKitWebPage* page, WebKitConsoleMessage* message,
                                           gpointer) {
    guard("ScriptErrorReporter::onConsoleMessage", [&] {
        // Network and security complaints and console.error() calls are no script errors.
        if (webkit_console_message_get_source(message) !=
                WEBKIT_CONSOLE_MESSAGE_SOURCE_JAVASCRIPT ||
            webkit_console_message_get_level(message) != WEBKIT_CONSOLE_MESSAGE_LEVEL_ERROR)
            return;
        const char* text = webkit_console_message_get_text(message);
        // A message without text still reaches the view, with an empty payload.
        ExtensionMessageRouter::sendToView(page, kScriptErrorMessage, text ? text : "");
    });
}

}  // namespace velvane
