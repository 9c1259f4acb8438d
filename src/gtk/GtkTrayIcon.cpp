#include "gtk/GtkTrayIcon.h"

#include <gtk/gtk.h>

#include <exception>

#include "platform/Guard.h"

// The status icon is what the desktop's notification area still embeds; its replacement is not
// available to GTK 3 programs without another library.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace velvane {

GtkTrayIcon::GtkTrayIcon(std::string iconName) : iconName_(std::move(iconName)) {}

GtkTrayIcon::~GtkTrayIcon() {
    remove();
}

void GtkTrayIcon::show(const std::string& tip) {
    if (!icon_) {
        icon_ = gtk_status_icon_new_from_icon_name(iconName_.c_str());
        g_signal_connect(icon_, "button-press-event", G_CALLBACK(&GtkTrayIcon::onButtonPress),
                         this);
    }
    gchar* valid = g_utf8_make_valid(tip.data(), static_cast<gssize>(tip.size()));
    gtk_status_icon_set_tooltip_text(icon_, valid);
    gtk_status_icon_set_title(icon_, valid);
    g_free(valid);
    gtk_status_icon_set_visible(icon_, TRUE);
}

void GtkTrayIcon::remove() {
    if (!icon_) return;
    g_signal_handlers_disconnect_by_data(icon_, this);
    gtk_status_icon_set_visible(icon_, FALSE);
    g_object_unref(icon_);
    icon_ = nullptr;
}

void GtkTrayIcon::setHandlers(std::function<void()> leftPress, std::function<void()> rightPress) {
    leftPress_ = std::move(leftPress);
    rightPress_ = std::move(rightPress);
}

void GtkTrayIcon::setIconName(const std::string& iconName) {
    iconName_ = iconName;
    if (icon_) gtk_status_icon_set_from_icon_name(icon_, iconName_.c_str());
}

int GtkTrayIcon::onButtonPress(GtkStatusIcon*, GdkEventButton* event, void* self) {
    // A double click also delivers its single presses first; those are the ones that count.
    if (!event || event->type != GDK_BUTTON_PRESS) return TRUE;
    auto* tray = static_cast<GtkTrayIcon*>(self);
    if (event->button == GDK_BUTTON_PRIMARY)
        run(tray->leftPress_);
    else if (event->button == GDK_BUTTON_SECONDARY)
        run(tray->rightPress_);
    return TRUE;
}

void GtkTrayIcon::run(const std::function<void()>& handler) {
    if (!handler) return;
    // A copy: the handler may replace the handlers or remove the icon.
    const std::function<void()> call = handler;
    guard("GtkTrayIcon::run", call);
}

}  // namespace velvane

G_GNUC_END_IGNORE_DEPRECATIONS
