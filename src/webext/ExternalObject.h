#pragma once
#include <webkit2/webkit-web-extension.h>

#include <string>
#include <vector>

namespace velvane {

// window.external of every frame: addFavorite (any letter case), addProxy, vbExec and
// vbIsAdContent (exact names), nothing else. vbIsAdContent is answered here from the web
// process's content index; the other calls go to the view as one message carrying the calling
// frame's address, read from the engine when the call is made.
class ExternalObject {
  public:
    // Message name of a call, extension to view.
    static constexpr const char* kCallMessage = "velvane.external";

    // Gives every window object of the default script world the object, from now on.
    static void install();

    // The call message's payload: fields joined by line ends, each with "%", CR and LF escaped.
    static std::string encodeFields(const std::vector<std::string>& fields);

  private:
    static void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page,
                                      WebKitFrame* frame, gpointer);
};

}  // namespace velvane
