/*
 * Maps message names to handlers for messages sent to a page, and sends string messages back to
 * the view. The standard router is built once, on first use, and holds only the ping handler.
 */
#include "webext/ExtensionMessageRouter.h"

namespace velvane {

ExtensionMessageRouter& ExtensionMessageRouter::standard() {
    static ExtensionMessageRouter router = [] {
        ExtensionMessageRouter table;
        // The round trip the program uses to check that a page's extension is listening.
        table.add("velvane.ping", [](WebKitWebPage* page, const std::string& payload) {
            sendToView(page, "velvane.pong", payload);
        });
        return table;
    }();
    return router;
}

void ExtensionMessageRouter::add(const std::string& name, Handler handler) {
    handlers_[name] = std::move(handler);
}

bool ExtensionMessageRouter::dispatch(WebKitWebPage* page, WebKitUserMessage* message) const {
    const char* name = webkit_user_message_get_name(message);
    GVariant* parameters = webkit_user_message_get_parameters(message);
    // A missing name or a parameter that is not a string returns false, the same as an unknown
    // name.
    if (!name || !parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING))
        return false;
    auto found = handlers_.find(name);
    if (found == handlers_.end()) return false;
    found->second(page, g_variant_get_string(parameters, nullptr));
    return true;
}

void ExtensionMessageRouter::sendToView(WebKitWebPage* page, const std::string& name,
                                        const std::string& payload) {
    // The payload is made valid UTF-8 first, since a GVariant string must be valid UTF-8. Invalid
    // bytes are replaced, so the view may receive a changed text.
    gchar* valid = g_utf8_make_valid(payload.data(), static_cast<gssize>(payload.size()));
    WebKitUserMessage* message = webkit_user_message_new(name.c_str(), g_variant_new_string(valid));
    g_free(valid);
    webkit_web_page_send_message_to_view(page, message, nullptr, nullptr, nullptr);
}

}  // namespace velvane
