#pragma once
#include <webkit2/webkit-web-extension.h>

#include <functional>
#include <map>
#include <string>

namespace velvane {

// Messages from the program to a page, by name. Each handler gets the page and the message's
// string parameter; messages with another parameter type or an unknown name are left alone.
class ExtensionMessageRouter {
  public:
    using Handler = std::function<void(WebKitWebPage* page, const std::string& payload)>;

    // The router with every message the extension answers.
    static ExtensionMessageRouter& standard();

    void add(const std::string& name, Handler handler);

    // True when the message was for us (and handled).
    bool dispatch(WebKitWebPage* page, WebKitUserMessage* message) const;

    // Sends a named message with a string parameter from the page to its view.
    static void sendToView(WebKitWebPage* page, const std::string& name,
                           const std::string& payload);

  private:
    std::map<std::string, Handler> handlers_;
};

}  // namespace velvane
