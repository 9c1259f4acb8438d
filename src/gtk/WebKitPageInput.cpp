/*
 * Intercepts the view's button, key, motion and scroll signals, turns the ones it handles into
 * PageInput records and hands each to the Deliver callback; a true answer makes the handler return
 * TRUE, so the engine never sees that event. A plain press records its position and the image
 * hovered at that moment, and clears the motion and focus-report flags. Mouse-target reports keep
 * the link and editable state in pointer_ and can still refine the press image while the pointer
 * has not moved. Focus reports and document changes feed inTextField. replayRightClick pushes a
 * synthetic right press and release through the widget, with replaying_ set so onButton lets them
 * pass.
 */
#include "gtk/WebKitPageInput.h"

#include <cmath>

#include "platform/Guard.h"

namespace velvane {

WebKitPageInput::WebKitPageInput(WebKitWebView* view, Deliver deliver)
    : view_(view), deliver_(std::move(deliver)) {
    // Connected before the engine's own handlers run (they are the class handlers), so that a
    // consumed input never reaches the page.
    gtk_widget_add_events(GTK_WIDGET(view_), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                                 GDK_POINTER_MOTION_MASK | GDK_KEY_PRESS_MASK |
                                                 GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    // Every handler is connected with this as its data, which the destructor relies on to remove
    // them all at once.
    g_signal_connect(view_, "button-press-event", G_CALLBACK(&WebKitPageInput::onButton), this);
    g_signal_connect(view_, "button-release-event", G_CALLBACK(&WebKitPageInput::onButton), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(&WebKitPageInput::onKeyPress), this);
    g_signal_connect(view_, "motion-notify-event", G_CALLBACK(&WebKitPageInput::onMotion), this);
    g_signal_connect(view_, "scroll-event", G_CALLBACK(&WebKitPageInput::onScroll), this);
    g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(&WebKitPageInput::onMouseTarget),
                     this);
}

WebKitPageInput::~WebKitPageInput() {
    // After this no handler can run with a pointer to the destroyed object; view_ must still be a
    // live object here.
    g_signal_handlers_disconnect_by_data(view_, this);
}

void WebKitPageInput::focusReported(bool text) {
    textFocus_ = text;
    // A fresh report wins: inTextField uses textFocus_ alone until the next press clears this
    // flag.
    focusReportedSincePress_ = true;
}

void WebKitPageInput::documentChanged() {
    pointer_.clear();
    hoverImage_.clear();
    pressImage_.clear();
    textFocus_ = false;
    // Setting the flag makes inTextField ignore the old press's editable state, so the new
    // document starts with no known text focus.
    focusReportedSincePress_ = true;
}

bool WebKitPageInput::inTextField() const {
    // Example: a press on an editable field before the page reports gives false || true = true;
    // once the page reports focus on a non-text element, the result is false.
    if (focusReportedSincePress_) return textFocus_;
    return textFocus_ || pointer_.lastPressEditable();
}

bool WebKitPageInput::deliver(const PageInput& input) {
    // With no callback nothing is consumed, and every event goes on to the engine.
    if (!deliver_) return false;
    // The fallback passed is false, meaning the event is not consumed.
    return guardOr<bool>("WebKitPageInput::deliver", false,
                         [&]() -> bool { return deliver_(input); });
}

namespace {

// The buttons held in a pointer event's state, leaving out the event's own button.
int heldButtons(guint state, guint ownButton) {
    int held = 0;
    // Example: state with the BUTTON1 and BUTTON3 masks on an event of button 1 yields kRightHeld
    // alone; motion and scroll pass button 0, so every held button counts.
    if ((state & GDK_BUTTON1_MASK) && ownButton != 1) held |= PageInput::kLeftHeld;
    if ((state & GDK_BUTTON2_MASK) && ownButton != 2) held |= PageInput::kMiddleHeld;
    if ((state & GDK_BUTTON3_MASK) && ownButton != 3) held |= PageInput::kRightHeld;
    return held;
}

PageInput pointerInput(PageInput::Kind kind, double x, double y, guint state, guint button) {
    PageInput page;
    page.kind = kind;
    page.button = static_cast<int>(button);
    // lround rounds halves away from zero (10.5 gives 11, 10.4 gives 10); press and motion
    // positions are compared in these rounded units.
    page.x = static_cast<int>(std::lround(x));
    page.y = static_cast<int>(std::lround(y));
    page.control = (state & GDK_CONTROL_MASK) != 0;
    page.shift = (state & GDK_SHIFT_MASK) != 0;
    page.heldButtons = heldButtons(state, button);
    return page;
}

}  // namespace

void WebKitPageInput::replayRightClick(int x, int y) {
    GtkWidget* widget = GTK_WIDGET(view_);
    GdkWindow* window = gtk_widget_get_window(widget);
    // Without a realized window there is nothing to send the events to, so the replay does
    // nothing.
    if (!window) return;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    int rootX = 0;
    int rootY = 0;
    gdk_window_get_root_coords(window, x, y, &rootX, &rootY);
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        // gdk_event_free drops a reference to the event's window, so one is taken here for each
        // event.
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.send_event = TRUE;
        event->button.time = gtk_get_current_event_time();
        event->button.x = x;
        event->button.y = y;
        event->button.x_root = rootX;
        event->button.y_root = rootY;
        event->button.button = 3;
        // The release carries the button-3 mask because the button was down before it; the press
        // carries none.
        event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON3_MASK : 0;
        // The engine places its menu at the pointer of the event's device.
        if (pointer) gdk_event_set_device(event, pointer);
        // The flag is set only around the synchronous dispatch, so onButton returns FALSE for
        // these events without delivering them or overwriting the press state.
        replaying_ = true;
        gtk_widget_event(widget, event);
        replaying_ = false;
        gdk_event_free(event);
    }
}

gboolean WebKitPageInput::onButton(GtkWidget*, GdkEventButton* event, gpointer self) {
    return guardOr<gboolean>("WebKitPageInput::onButton", FALSE, [&]() -> gboolean {
        auto* input = static_cast<WebKitPageInput*>(self);
        if (input->replaying_) return FALSE;
        PageInput::Kind kind = PageInput::Kind::ButtonPress;
        switch (event->type) {
            case GDK_BUTTON_PRESS:
                break;
            case GDK_BUTTON_RELEASE:
                kind = PageInput::Kind::ButtonRelease;
                break;
            case GDK_2BUTTON_PRESS:
                // The plain press of the second click came before it.
                kind = PageInput::Kind::DoubleClick;
                break;
            case GDK_3BUTTON_PRESS:
                // Only the right button's: the engine would open its menu at it too.
                if (event->button != 3) return FALSE;
                kind = PageInput::Kind::DoubleClick;
                break;
            default:
                return FALSE;
        }
        PageInput page = pointerInput(kind, event->x, event->y, event->state, event->button);
        // Only plain presses reset the press state; releases and double clicks keep the one from
        // the press before them.
        if (kind == PageInput::Kind::ButtonPress) {
            input->pointer_.pressed(page.x, page.y);
            input->pressX_ = page.x;
            input->pressY_ = page.y;
            // The image under the pointer at the press; onMouseTarget may still replace it while
            // the pointer stays put.
            input->pressImage_ = input->hoverImage_;
            input->movedSincePress_ = false;
            // Until the page reports focus again, inTextField goes by whether this press hit an
            // editable element.
            input->focusReportedSincePress_ = false;
        }
        page.inTextField = input->inTextField();
        return input->deliver(page) ? TRUE : FALSE;
    });
}

gboolean WebKitPageInput::onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    return guardOr<gboolean>("WebKitPageInput::onKeyPress", FALSE, [&]() -> gboolean {
        auto* input = static_cast<WebKitPageInput*>(self);
        // The default modifier mask leaves out lock keys such as Caps Lock, so they do not stop a
        // Ctrl+arrow from matching.
        const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
        const bool control = (modifiers & GDK_CONTROL_MASK) != 0;
        const bool alt = (modifiers & GDK_MOD1_MASK) != 0;
        PageInput page;
        page.control = control;
        switch (event->keyval) {
            case GDK_KEY_Return:
            case GDK_KEY_KP_Enter:
            case GDK_KEY_ISO_Enter:
                // Enter is taken with any modifiers; control is copied so the callback can tell
                // Ctrl+Enter apart.
                page.kind = PageInput::Kind::EnterDown;
                break;
            case GDK_KEY_Left:
            case GDK_KEY_KP_Left:
                // A plain arrow or Ctrl+Alt+arrow goes to the engine untouched.
                if (!control || alt) return FALSE;
                page.kind = PageInput::Kind::CtrlLeft;
                break;
            case GDK_KEY_Right:
            case GDK_KEY_KP_Right:
                if (!control || alt) return FALSE;
                page.kind = PageInput::Kind::CtrlRight;
                break;
            default:
                return FALSE;
        }
        page.inTextField = input->inTextField();
        return input->deliver(page) ? TRUE : FALSE;
    });
}

gboolean WebKitPageInput::onMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
    return guardOr<gboolean>("WebKitPageInput::onMotion", FALSE, [&]() -> gboolean {
        auto* input = static_cast<WebKitPageInput*>(self);
        const PageInput page =
            pointerInput(PageInput::Kind::Motion, event->x, event->y, event->state, 0);
        // Only a move to another rounded position counts: after a press at (10,10), motion to
        // (10,10) keeps the flag false and motion to (10,11) sets it.
        if (page.x != input->pressX_ || page.y != input->pressY_) input->movedSincePress_ = true;
        input->pointer_.pointerMoved(page.x, page.y);
        return input->deliver(page) ? TRUE : FALSE;
    });
}

gboolean WebKitPageInput::onScroll(GtkWidget*, GdkEventScroll* event, gpointer self) {
    return guardOr<gboolean>("WebKitPageInput::onScroll", FALSE, [&]() -> gboolean {
        auto* input = static_cast<WebKitPageInput*>(self);
        PageInput page = pointerInput(PageInput::Kind::Wheel, event->x, event->y, event->state, 0);
        switch (event->direction) {
            case GDK_SCROLL_UP:
                page.wheelDelta = 1;
                break;
            case GDK_SCROLL_DOWN:
                page.wheelDelta = -1;
                break;
            case GDK_SCROLL_SMOOTH:
                if (event->delta_y == 0) return FALSE;
                // Only the sign is kept: delta_y of -0.3 gives 1, as GDK_SCROLL_UP does. Smooth
                // events with no vertical part and the left and right directions go to the engine.
                page.wheelDelta = event->delta_y < 0 ? 1 : -1;
                break;
            default:
                return FALSE;
        }
        return input->deliver(page) ? TRUE : FALSE;
    });
}

void WebKitPageInput::onMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint,
                                    gpointer self) {
    guard("WebKitPageInput::onMouseTarget", [&] {
        std::string link;
        if (webkit_hit_test_result_context_is_link(hit)) {
            const char* uri = webkit_hit_test_result_get_link_uri(hit);
            // A link context without an address gives an empty link, the same as no link.
            link = uri ? uri : "";
        }
        auto* input = static_cast<WebKitPageInput*>(self);
        input->pointer_.targetReported(link,
                                       webkit_hit_test_result_context_is_editable(hit) != FALSE);
        const char* image = webkit_hit_test_result_context_is_image(hit)
                                ? webkit_hit_test_result_get_image_uri(hit)
                                : nullptr;
        // A target that is not an image clears the hovered image.
        input->hoverImage_ = image ? image : "";
        // Late news of the place the pointer still rests on is news of the last press too.
        if (!input->movedSincePress_) input->pressImage_ = input->hoverImage_;
    });
}

}  // namespace velvane
