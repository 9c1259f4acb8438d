/*
 * Takes over drags that begin and end in the same page view and turns each one into a single
 * PageDrop for the program. onMotion accepts such drags. onDrop records what was under the
 * original press and queues the data forms to request. next() then requests them one at a time,
 * and onReceived stores each answer and calls next() again. When the queue is empty, deliver_ gets
 * the drop, and its answer finishes the drag. Each handler returns early when ours() is false, so
 * drags from elsewhere stay with the engine.
 */
#include "gtk/WebKitPageDrop.h"

#include "gtk/WebKitPageInput.h"
#include "platform/Guard.h"

namespace velvane {
namespace {

constexpr const char* kNetscapeUrl = "_NETSCAPE_URL";
constexpr const char* kUriList = "text/uri-list";

// A linear scan of the targets the drag source offers.
bool offers(GdkDragContext* context, GdkAtom atom) {
    for (GList* each = gdk_drag_context_list_targets(context); each; each = each->next)
        if (GDK_POINTER_TO_ATOM(each->data) == atom) return true;
    return false;
}

// The first text form offered, in this order of preference, or GDK_NONE when there is none.
GdkAtom textTarget(GdkDragContext* context) {
    for (const char* name : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING"}) {
        const GdkAtom atom = gdk_atom_intern_static_string(name);
        if (offers(context, atom)) return atom;
    }
    return GDK_NONE;
}

}  // namespace

WebKitPageDrop::WebKitPageDrop(WebKitWebView* view, const WebKitPageInput& input, Deliver deliver)
    : view_(view), input_(input), deliver_(std::move(deliver)) {
    // Connected before the engine's class handlers, which a handled drop never reaches.
    g_signal_connect(view_, "drag-motion", G_CALLBACK(&WebKitPageDrop::onMotion), this);
    g_signal_connect(view_, "drag-drop", G_CALLBACK(&WebKitPageDrop::onDrop), this);
    g_signal_connect(view_, "drag-leave", G_CALLBACK(&WebKitPageDrop::onLeave), this);
    g_signal_connect(view_, "drag-data-received", G_CALLBACK(&WebKitPageDrop::onReceived), this);
}

WebKitPageDrop::~WebKitPageDrop() {
    // All four handlers carry this as their data, so this disconnects every one of them before the
    // object is gone.
    g_signal_handlers_disconnect_by_data(view_, this);
}

std::string WebKitPageDrop::firstUri(const std::string& uriList) {
    std::size_t start = 0;
    while (start < uriList.size()) {
        std::size_t end = uriList.find('\n', start);
        if (end == std::string::npos) end = uriList.size();
        std::string line = uriList.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() != '#') return line;
        start = end + 1;
    }
    return {};
}

void WebKitPageDrop::splitNetscapeUrl(const std::string& data, std::string& address,
                                      std::string& title) {
    // The address comes first, then a newline, then the title; with no newline the whole text is
    // the address and the title is empty.
    const std::size_t newline = data.find('\n');
    address = data.substr(0, newline);
    title = newline == std::string::npos ? std::string() : data.substr(newline + 1);
    for (std::string* part : {&address, &title})
        while (!part->empty() &&
               (part->back() == '\r' || part->back() == '\n' || part->back() == '\0'))
            part->pop_back();
}

bool WebKitPageDrop::ours(GdkDragContext* context) const {
    // A drag is the program's only when a deliver callback exists and the drag's source widget is
    // this view.
    return deliver_ && gtk_drag_get_source_widget(context) == GTK_WIDGET(view_);
}

gboolean WebKitPageDrop::onMotion(GtkWidget*, GdkDragContext* context, gint, gint, guint time,
                                  gpointer self) {
    return guardOr<gboolean>("WebKitPageDrop::onMotion", FALSE, [&]() -> gboolean {
        if (!static_cast<WebKitPageDrop*>(self)->ours(context)) return FALSE;
        // Returning TRUE claims this position, with copy as the only action.
        gdk_drag_status(context, GDK_ACTION_COPY, time);
        return TRUE;
    });
}

void WebKitPageDrop::onLeave(GtkWidget* widget, GdkDragContext* context, guint, gpointer self) {
    guard("WebKitPageDrop::onLeave", [&] {
        // The engine never saw this drag arrive.
        if (static_cast<WebKitPageDrop*>(self)->ours(context))
            g_signal_stop_emission_by_name(widget, "drag-leave");
    });
}

gboolean WebKitPageDrop::onDrop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                                gpointer self) {
    return guardOr<gboolean>("WebKitPageDrop::onDrop", FALSE, [&]() -> gboolean {
        auto* drop = static_cast<WebKitPageDrop*>(self);
        if (!drop->ours(context)) return FALSE;
        // collecting_ ties later data-received signals to this drop, and the PageDrop is rebuilt
        // from scratch.
        drop->collecting_ = context;
        drop->drop_ = PageDrop{};
        drop->drop_.x = x;
        drop->drop_.y = y;
        // The image and link under the press that started the drag come from the input tracker,
        // since the drop point may lie elsewhere.
        drop->drop_.imageAtPress = drop->input_.imageAtPress();
        drop->drop_.linkAtPress = drop->input_.linkAtPress();
        drop->wanted_.clear();
        const GdkAtom netscape = gdk_atom_intern_static_string(kNetscapeUrl);
        const GdkAtom uriList = gdk_atom_intern_static_string(kUriList);
        // At most one link form is asked for: _NETSCAPE_URL, which also brings a title, else
        // text/uri-list. A text form, if offered, is queued after it.
        if (offers(context, netscape)) {
            drop->wanted_.push_back(netscape);
        } else if (offers(context, uriList)) {
            drop->wanted_.push_back(uriList);
        }
        if (const GdkAtom text = textTarget(context); text != GDK_NONE)
            drop->wanted_.push_back(text);
        drop->next(context, time);
        // The drop is claimed now and finished later by gtk_drag_finish in next().
        return TRUE;
    });
}

void WebKitPageDrop::onReceived(GtkWidget* widget, GdkDragContext* context, gint, gint,
                                GtkSelectionData* data, guint, guint time, gpointer self) {
    guard("WebKitPageDrop::onReceived", [&] {
        auto* drop = static_cast<WebKitPageDrop*>(self);
        // Data for any other context, such as the engine's own requests, passes through untouched.
        if (context != drop->collecting_) return;
        // Stopped so the engine never handles data the program asked for.
        g_signal_stop_emission_by_name(widget, "drag-data-received");
        const GdkAtom target = gtk_selection_data_get_target(data);
        const gint length = gtk_selection_data_get_length(data);
        const auto* bytes = gtk_selection_data_get_data(data);
        // A zero or negative length, or null data, gives empty text.
        const std::string raw = length > 0 && bytes
                                    ? std::string(reinterpret_cast<const char*>(bytes),
                                                  static_cast<std::size_t>(length))
                                    : std::string();
        if (target == gdk_atom_intern_static_string(kNetscapeUrl)) {
            splitNetscapeUrl(raw, drop->drop_.link, drop->drop_.linkTitle);
        } else if (target == gdk_atom_intern_static_string(kUriList)) {
            drop->drop_.link = firstUri(raw);
        } else if (guchar* text = gtk_selection_data_get_text(data)) {
            drop->drop_.text = reinterpret_cast<const char*>(text);
            g_free(text);
        }
        // Asks for the next form, or delivers once every form has arrived.
        drop->next(context, time);
    });
}

void WebKitPageDrop::next(GdkDragContext* context, guint time) {
    if (!wanted_.empty()) {
        const GdkAtom target = wanted_.front();
        // The front of the queue is taken first, so forms are requested in the order onDrop queued
        // them.
        wanted_.erase(wanted_.begin());
        gtk_drag_get_data(GTK_WIDGET(view_), context, target, time);
        return;
    }
    // Cleared before delivery, so data arriving later for this context is ignored.
    collecting_ = nullptr;
    // A link's own text is the text of its drag, unless that is only its address again.
    if (!drop_.link.empty() && drop_.text == drop_.link) drop_.text.clear();
    const bool taken =
        guardOr<bool>("WebKitPageDrop::deliver", false, [&]() -> bool { return deliver_(drop_); });
    // The drag succeeds only when the program took the drop; the source is never asked to delete
    // its data.
    gtk_drag_finish(context, taken ? TRUE : FALSE, FALSE, time);
}

}  // namespace velvane
