#include "gtk/WebKitPageInput.h"

#include <cmath>

#include "platform/Guard.h"

namespace velvane {

WebKitPageInput::WebKitPageInput(WebKitWebView* view, Deliver deliver)
    : view_(view), deliver_(std::move(deliver)) {
    // Connected before the engine's own handlers run (they are the class handlers), so that a
    // consumed input never reaches the page.
    gtk_widget_add_events(GTK_WIDGET(view_), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                                 GDK_POINTER_MOTION_MASK | GDK_KEY_PRESS_MASK);
    g_signal_connect(view_, "button-press-event", G_CALLBACK(&WebKitPageInput::onButton), this);
    g_signal_connect(view_, "button-release-event", G_CALLBACK(&WebKitPageInput::onButton), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(&WebKitPageInput::onKeyPress), this);
    g_signal_connect(view_, "motion-notify-event", G_CALLBACK(&WebKitPageInput::onMotion), this);
    g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(&WebKitPageInput::onMouseTarget),
                     this);
}

WebKitPageInput::~WebKitPageInput() {
    g_signal_handlers_disconnect_by_data(view_, this);
}

void WebKitPageInput::focusReported(bool text) {
    textFocus_ = text;
    focusReportedSincePress_ = true;
}

void WebKitPageInput::documentChanged() {
    pointer_.clear();
    textFocus_ = false;
    focusReportedSincePress_ = true;
}

bool WebKitPageInput::inTextField() const {
    if (focusReportedSincePress_) return textFocus_;
    return textFocus_ || pointer_.lastPressEditable();
}

bool WebKitPageInput::deliver(const PageInput& input) {
    if (!deliver_) return false;
    return guardOr<bool>("WebKitPageInput::deliver", false,
                         [&]() -> bool { return deliver_(input); });
}

gboolean WebKitPageInput::onButton(GtkWidget*, GdkEventButton* event, gpointer self) {
    return guardOr<gboolean>("WebKitPageInput::onButton", FALSE, [&]() -> gboolean {
        auto* input = static_cast<WebKitPageInput*>(self);
        // A double click also sends a press of its own kind; the plain press came before it.
        if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return FALSE;
        PageInput page;
        page.button = static_cast<int>(event->button);
        page.x = static_cast<int>(std::lround(event->x));
        page.y = static_cast<int>(std::lround(event->y));
        page.control = (event->state & GDK_CONTROL_MASK) != 0;
        if (event->type == GDK_BUTTON_PRESS) {
            page.kind = PageInput::Kind::ButtonPress;
            input->pointer_.pressed(page.x, page.y);
            input->focusReportedSincePress_ = false;
        } else {
            page.kind = PageInput::Kind::ButtonRelease;
        }
        page.inTextField = input->inTextField();
        return input->deliver(page) ? TRUE : FALSE;
    });
}

gboolean WebKitPageInput::onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    return guardOr<gboolean>("WebKitPageInput::onKeyPress", FALSE, [&]() -> gboolean {
        auto* input = static_cast<WebKitPageInput*>(self);
        const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
        const bool control = (modifiers & GDK_CONTROL_MASK) != 0;
        const bool alt = (modifiers & GDK_MOD1_MASK) != 0;
        PageInput page;
        page.control = control;
        switch (event->keyval) {
            case GDK_KEY_Return:
            case GDK_KEY_KP_Enter:
            case GDK_KEY_ISO_Enter:
                page.kind = PageInput::Kind::EnterDown;
                break;
            case GDK_KEY_Left:
            case GDK_KEY_KP_Left:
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
    guard("WebKitPageInput::onMotion", [&] {
        static_cast<WebKitPageInput*>(self)->pointer_.pointerMoved(
            static_cast<int>(std::lround(event->x)), static_cast<int>(std::lround(event->y)));
    });
    return FALSE;
}

void WebKitPageInput::onMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint,
                                    gpointer self) {
    guard("WebKitPageInput::onMouseTarget", [&] {
        std::string link;
        if (webkit_hit_test_result_context_is_link(hit)) {
            const char* uri = webkit_hit_test_result_get_link_uri(hit);
            link = uri ? uri : "";
        }
        static_cast<WebKitPageInput*>(self)->pointer_.targetReported(
            link, webkit_hit_test_result_context_is_editable(hit) != FALSE);
    });
}

}  // namespace velvane
