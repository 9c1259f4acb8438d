// Entry point of the web-process extension: the engine loads this library into every web
// process and calls the initialiser below.
#include <gmodule.h>
#include <webkit2/webkit-web-extension.h>

#include <string>

#include "webext/ExtensionMessageRouter.h"

namespace {

// The program folder the user-interface process handed over.
std::string programFolder;

gboolean onPageMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
    try {
        return velvane::ExtensionMessageRouter::standard().dispatch(page, message) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

void onPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    try {
        g_signal_connect(page, "user-message-received", G_CALLBACK(&onPageMessage), nullptr);
    } catch (...) {
    }
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* extension, const GVariant* userData) {
    try {
        auto* data = const_cast<GVariant*>(userData);
        if (data && g_variant_is_of_type(data, G_VARIANT_TYPE_STRING))
            programFolder = g_variant_get_string(data, nullptr);
        g_signal_connect(extension, "page-created", G_CALLBACK(&onPageCreated), nullptr);
    } catch (...) {
    }
}
