#pragma once
#include <webkit2/webkit-web-extension.h>

#include <string>

namespace velvane {

// The request filter of a page: a request for a listed http or https address is sent to the
// transparent image instead, and the program hears of it when it records such events.
class RequestFilter {
  public:
    // Message name of a filtered request, extension to view; the payload is the lowercased
    // address.
    static constexpr const char* kFilteredMessage = "velvane.content-filtered";

    static void attach(WebKitWebPage* page);

    // The data: address of the 42-byte transparent GIF.
    static const std::string& transparentImageUri();

  private:
    static gboolean onSendRequest(WebKitWebPage* page, WebKitURIRequest* request,
                                  WebKitURIResponse* redirectedResponse, gpointer);
};

}  // namespace velvane
