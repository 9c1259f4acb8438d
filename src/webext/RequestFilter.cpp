#include "webext/RequestFilter.h"

#include "filters/match/ContentRule.h"
#include "platform/Guard.h"
#include "text/TextFunctions.h"
#include "webext/ExtensionFilterState.h"
#include "webext/ExtensionMessageRouter.h"

namespace velvane {
namespace {

// A 1x1 GIF whose one colour is transparent.
constexpr unsigned char kTransparentGif[42] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x01, 0x44, 0x00, 0x3b};

bool isWebAddress(const std::string& lowered) {
    return lowered.rfind("http://", 0) == 0 || lowered.rfind("https://", 0) == 0;
}

}  // namespace

const std::string& RequestFilter::transparentImageUri() {
    static const std::string uri = [] {
        gchar* encoded = g_base64_encode(kTransparentGif, sizeof(kTransparentGif));
        std::string text = std::string("data:image/gif;base64,") + encoded;
        g_free(encoded);
        return text;
    }();
    return uri;
}

void RequestFilter::attach(WebKitWebPage* page) {
    g_signal_connect(page, "send-request", G_CALLBACK(&RequestFilter::onSendRequest), nullptr);
}

gboolean RequestFilter::onSendRequest(WebKitWebPage* page, WebKitURIRequest* request,
                                      WebKitURIResponse*, gpointer) {
    // Any failure here lets the request go out as it is.
    try {
        const auto snapshot = ExtensionFilterState::instance().current();
        if (!snapshot->state.contentFilterOn) return FALSE;
        const char* uri = webkit_uri_request_get_uri(request);
        if (!uri) return FALSE;
        const std::string lowered = lowerAscii(uri);
        if (!isWebAddress(lowered) || !snapshot->index.isAdContent(contentMatchForm(uri)))
            return FALSE;
        webkit_uri_request_set_uri(request, transparentImageUri().c_str());
        if (snapshot->state.recordContentEvents)
            ExtensionMessageRouter::sendToView(page, kFilteredMessage, lowered);
    } catch (...) {
        Log::handlerFailed("RequestFilter::onSendRequest", currentFailure());
    }
    return FALSE;
}

}  // namespace velvane
