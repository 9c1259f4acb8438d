#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "engine/PointerLinks.h"
#include "platform/PageEngine.h"

namespace velvane {

// Pointer and key input over one page view, taken before the engine handles it: Enter,
// Ctrl+Left/Right, button presses, releases and double clicks, pointer motion and the wheel
// become PageInput for the logic, which may consume them. It also keeps what the engine reported
// under the pointer, for linkAt.
class WebKitPageInput {
  public:
    // deliver: true consumes the input (the engine never sees it).
    using Deliver = std::function<bool(const PageInput&)>;

    WebKitPageInput(WebKitWebView* view, Deliver deliver);
    ~WebKitPageInput();
    WebKitPageInput(const WebKitPageInput&) = delete;
    WebKitPageInput& operator=(const WebKitPageInput&) = delete;

    // The page's own report that the keyboard focus moved (text: the element takes text).
    void focusReported(bool text);
    // A new document is shown: what was known about the old one is gone.
    void documentChanged();

    std::string linkAt(int x, int y) const { return pointer_.linkAt(x, y); }
    // Gives the engine the right click at (x, y) whose press was held back, so that the page
    // opens its context menu.
    void replayRightClick(int x, int y);
    // What the engine reported under the last press: an image's and a link's address.
    const std::string& imageAtPress() const { return pressImage_; }
    std::string linkAtPress() const { return pointer_.linkAt(pressX_, pressY_); }
    // Whether the focused element of the page takes typed text, as far as is known.
    bool inTextField() const;

  private:
    static gboolean onButton(GtkWidget* widget, GdkEventButton* event, gpointer self);
    static gboolean onKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self);
    static gboolean onMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
    static gboolean onScroll(GtkWidget* widget, GdkEventScroll* event, gpointer self);
    static void onMouseTarget(WebKitWebView* view, WebKitHitTestResult* hit, guint modifiers,
                              gpointer self);

    bool deliver(const PageInput& input);

    WebKitWebView* view_;
    Deliver deliver_;
    PointerLinks pointer_;
    bool textFocus_ = false;
    // The page reported a focus change after the last press; until it does, the element under
    // the press tells (the page's report comes a moment later, or never where none is sent).
    bool focusReportedSincePress_ = true;
    std::string hoverImage_;
    std::string pressImage_;
    int pressX_ = -1;
    int pressY_ = -1;
    bool movedSincePress_ = true;
    // The events of a replayed click go to the engine untouched.
    bool replaying_ = false;
};

}  // namespace velvane
