#include "webext/RequestFilter.h"

#include <libsoup/soup.h>

#include "filters/match/ContentRule.h"
#include "filters/match/FilterRequest.h"
#include "filters/match/NetworkFilter.h"
#include "filters/match/RequestTypeGuess.h"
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

namespace {

// What a request the subscriptions block gets instead: an empty answer of its own kind, so that
// a page waiting for a script or a style sheet goes on.
const char* neutralAnswer(RequestType type) {
    switch (type) {
        case RequestType::Script:
            return "data:text/javascript,";
        case RequestType::Stylesheet:
            return "data:text/css,";
        case RequestType::Document:
        case RequestType::Subdocument:
            return "about:blank";
        case RequestType::Image:
            return RequestFilter::transparentImageUri().c_str();
        default:
            return "data:text/plain,";
    }
}

// The subscriptions' answer for a request, or null to let it go out.
const char* subscriptionAnswer(WebKitWebPage* page, WebKitURIRequest* request, const char* uri,
                               const std::string& lowered, const NetworkFilter& filter) {
    const char* pageUri = webkit_web_page_get_uri(page);
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
    const char* accept = headers ? soup_message_headers_get_one(headers, "Accept") : nullptr;
    RequestTraits traits;
    traits.lowerAddress = lowered;
    traits.accept = accept ? accept : "";
    traits.mainDocument = pageUri && lowered == lowerAscii(pageUri);
    traits.ping = headers && soup_message_headers_get_one(headers, "Ping-To") != nullptr;
    const RequestType type = guessRequestType(traits);
    // One request object for all: the web process asks on its main thread only.
    static FilterRequest asked;
    asked.assign(filter.suffixes(), uri, pageUri ? pageUri : "", type);
    if (filter.decide(asked).decision != NetworkFilter::Decision::Blocked) return nullptr;
    return neutralAnswer(type);
}

}  // namespace

gboolean RequestFilter::onSendRequest(WebKitWebPage* page, WebKitURIRequest* request,
                                      WebKitURIResponse*, gpointer) {
    // Any failure here lets the request go out as it is.
    try {
        const auto snapshot = ExtensionFilterState::instance().current();
        if (!snapshot->state.contentFilterOn) return FALSE;
        const char* uri = webkit_uri_request_get_uri(request);
        if (!uri) return FALSE;
        const std::string lowered = lowerAscii(uri);
        if (!isWebAddress(lowered)) return FALSE;
        const std::string matchForm = contentMatchForm(uri);
        const char* answer = nullptr;
        if (snapshot->index.isAdContent(matchForm))
            answer = transparentImageUri().c_str();
        else if (snapshot->subscriptions && !snapshot->index.isUnfiltered(matchForm))
            answer = subscriptionAnswer(page, request, uri, lowered, *snapshot->subscriptions);
        if (!answer) return FALSE;
        webkit_uri_request_set_uri(request, answer);
        if (snapshot->state.recordContentEvents)
            ExtensionMessageRouter::sendToView(page, kFilteredMessage, lowered);
    } catch (...) {
        Log::handlerFailed("RequestFilter::onSendRequest", currentFailure());
    }
    return FALSE;
}

}  // namespace velvane
