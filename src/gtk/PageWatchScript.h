#pragma once
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace velvane {

// A script of the program's own, in every frame of a page and in a script world of its own (the
// page's scripts neither see nor disturb it; it runs even where the page's scripts are off). It
// tells the engine adapter what the engine does not: which element has the keyboard focus, and
// which frame a link, a form or a frame element is about to navigate.
class PageWatchScript {
  public:
    // The script world the program's own scripts run in.
    static constexpr const char* kWorld = "velvane";
    // The name of the message channel; the signal is "script-message-received::" + this.
    static constexpr const char* kChannel = "velvanePage";

    struct Message {
        enum class Kind {
            Focus,      // the focus moved: text tells whether the focused element takes text
            Link,       // a link is being followed
            Form,       // a form is being submitted
            Frame,      // a frame element got an address to load
            FrameOpen,  // a frame's document started
            FrameDone,  // a frame's document finished loading
        };
        Kind kind = Kind::Focus;
        bool text = false;
        std::string url;
        bool topLevel = true;
        std::string targetFrame;
    };

    // Adds the script and its message channel to a view's content manager.
    static void install(WebKitUserContentManager* manager);
    // The message a page sent, or nothing for anything malformed.
    static std::optional<Message> decode(JSCValue* value);
};

}  // namespace velvane
