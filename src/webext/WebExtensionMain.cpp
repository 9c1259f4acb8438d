// Entry point of the web-process extension: the engine loads this library into every web
// process and calls the initialiser below.
#include <gmodule.h>
#include <webkit2/webkit-web-extension.h>

#include <string>

#include "filters/match/FilterStateMessage.h"
#include "gtk/GLibLogSink.h"
#include "platform/Guard.h"
#include "webext/ExtensionFilterState.h"
#include "webext/ExtensionMessageRouter.h"
#include "webext/ExternalObject.h"
#include "webext/RequestFilter.h"
#include "webext/ScriptErrorReporter.h"

namespace {

// The program folder the user-interface process handed over.
std::string programFolder;

// A message the program sent to every web process (or the latest one of its name, handed over
// at the start of this process).
void onProgramMessage(const std::string& name, const std::string& payload) {
    if (name == velvane::FilterStateMessage::kName)
        velvane::ExtensionFilterState::instance().replace(payload);
}

gboolean onExtensionMessage(WebKitWebExtension*, WebKitUserMessage* message, gpointer) {
    return velvane::guardOr<gboolean>("web extension message", FALSE, [&]() -> gboolean {
        const char* name = webkit_user_message_get_name(message);
        GVariant* parameters = webkit_user_message_get_parameters(message);
        if (!name || !parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING))
            return FALSE;
        onProgramMessage(name, g_variant_get_string(parameters, nullptr));
        return TRUE;
    });
}

gboolean onPageMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
    return velvane::guardOr<gboolean>("web extension page message", FALSE, [&]() -> gboolean {
        return velvane::ExtensionMessageRouter::standard().dispatch(page, message) ? TRUE : FALSE;
    });
}

void onPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    velvane::guard("web extension page created", [&] {
        g_signal_connect(page, "user-message-received", G_CALLBACK(&onPageMessage), nullptr);
        velvane::RequestFilter::attach(page);
        velvane::ScriptErrorReporter::attach(page);
    });
}

// The start data: (program folder, {name: latest payload}), or the folder alone.
void readStartData(GVariant* data) {
    if (!data) return;
    if (g_variant_is_of_type(data, G_VARIANT_TYPE_STRING)) {
        programFolder = g_variant_get_string(data, nullptr);
        return;
    }
    if (!g_variant_is_of_type(data, G_VARIANT_TYPE("(sa{ss})"))) return;
    GVariant* folder = g_variant_get_child_value(data, 0);
    programFolder = g_variant_get_string(folder, nullptr);
    g_variant_unref(folder);
    GVariant* messages = g_variant_get_child_value(data, 1);
    GVariantIter iter;
    g_variant_iter_init(&iter, messages);
    const char* name = nullptr;
    const char* payload = nullptr;
    while (g_variant_iter_next(&iter, "{&s&s}", &name, &payload)) onProgramMessage(name, payload);
    g_variant_unref(messages);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* extension, const GVariant* userData) {
    // The web process's lines go to the same log as the program's own.
    static velvane::GLibLogSink logSink;
    velvane::Log::setSink(&logSink);
    velvane::guard("web extension start", [&] {
        readStartData(const_cast<GVariant*>(userData));
        g_signal_connect(extension, "user-message-received", G_CALLBACK(&onExtensionMessage),
                         nullptr);
        g_signal_connect(extension, "page-created", G_CALLBACK(&onPageCreated), nullptr);
        velvane::ExternalObject::install();
    });
}
