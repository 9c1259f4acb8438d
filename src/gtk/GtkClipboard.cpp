#include "gtk/GtkClipboard.h"

#include <gtk/gtk.h>

namespace velvane {

namespace {
// GTK's own clipboard type shares our class's name; the global one is GTK's.
::GtkClipboard* desktopClipboard() {
    if (!gdk_display_get_default()) return nullptr;
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}
}  // namespace

std::string GtkClipboard::text() const {
    ::GtkClipboard* clipboard = desktopClipboard();
    if (!clipboard) return {};
    gchar* text = gtk_clipboard_wait_for_text(clipboard);
    if (!text) return {};
    std::string result(text);
    g_free(text);
    return result;
}

void GtkClipboard::setText(const std::string& text) {
    ::GtkClipboard* clipboard = desktopClipboard();
    if (!clipboard) return;
    // The clipboard carries UTF-8 only; bad bytes become replacement characters, not a refusal.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    gtk_clipboard_set_text(clipboard, valid, -1);
    // Keeps the text available after we exit, where a clipboard manager runs.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    g_free(valid);
}

}  // namespace velvane
