/*
 * Builds the small monitor window that stays above other windows. Once attached, it lets the main
 * frame's MonitorWindow drive the window through the callbacks it installs in monitor.view. Clicks
 * and file drops on the window go back to the main frame, each inside guard. Before attach they do
 * nothing.
 */
#include "gtk/MonitorWindowView.h"

#include "platform/Guard.h"
#include "ui/CommandIds.h"
#include "ui/MonitorWindow.h"
#include "windows/CMainFrame.h"

namespace velvane {

MonitorWindowView::MonitorWindowView() {
    window_.set_name("monitor-window");
    window_.set_title("Monitor");
    window_.set_decorated(false);
    window_.set_keep_above(true);
    window_.set_skip_taskbar_hint(true);
    window_.set_skip_pager_hint(true);
    window_.set_type_hint(Gdk::WINDOW_TYPE_HINT_UTILITY);
    window_.set_resizable(false);
    window_.set_default_size(MonitorWindow::kSize, MonitorWindow::kSize);
    window_.set_size_request(MonitorWindow::kSize, MonitorWindow::kSize);
    window_.set_accept_focus(false);
    icon_.set_from_icon_name("web-browser", Gtk::ICON_SIZE_DND);
    icon_.set_pixel_size(MonitorWindow::kSize);
    label_.set_name("monitor-percent");
    label_.set_halign(Gtk::ALIGN_CENTER);
    label_.set_valign(Gtk::ALIGN_END);
    // The label stays out of show_all in view.show, so it appears only when setLabel gives it
    // text.
    label_.set_no_show_all(true);
    overlay_.add(icon_);
    overlay_.add_overlay(label_);
    // The event box receives the button presses that the image and the overlay cannot, since they
    // have no window of their own.
    events_.add(overlay_);
    events_.add_events(Gdk::BUTTON_PRESS_MASK);
    events_.signal_button_press_event().connect(
        sigc::mem_fun(*this, &MonitorWindowView::onButtonPress), false);
    window_.add(events_);
    std::vector<Gtk::TargetEntry> targets{Gtk::TargetEntry("text/uri-list")};
    window_.drag_dest_set(targets, Gtk::DEST_DEFAULT_ALL, Gdk::ACTION_COPY);
    window_.signal_drag_data_received().connect(
        [this](const Glib::RefPtr<Gdk::DragContext>& context, int, int,
               const Gtk::SelectionData& data, guint, guint time) {
            std::vector<std::string> files;
            for (const Glib::ustring& uri : data.get_uris()) {
                try {
                    // An address that is not a local file makes filename_from_uri throw, and it is
                    // passed on as the raw URI.
                    files.push_back(Glib::filename_from_uri(uri));
                } catch (const Glib::Error&) {
                    files.push_back(uri.raw());
                }
            }
            if (frame_) guard("MonitorWindowView drop", [&] { frame_->onFilesDropped(files); });
            // The drop is finished as a success even when no frame is attached; false leaves the
            // source's data in place.
            context->drag_finish(true, false, time);
        });
}

void MonitorWindowView::attach(CMainFrame& frame, std::function<void()> popupTrayMenu) {
    frame_ = &frame;
    popupTrayMenu_ = std::move(popupTrayMenu);
    MonitorWindow& monitor = frame.monitor();
    // From here on MonitorWindow shows, hides, places and measures this window through these
    // callbacks.
    monitor.view.show = [this](const Rect& rect, double opacity) {
        window_.move(rect.left, rect.top);
        window_.set_opacity(opacity);
        window_.show_all();
        window_.set_keep_above(true);
    };
    monitor.view.hide = [this] { window_.hide(); };
    monitor.view.visible = [this] { return window_.get_visible(); };
    monitor.view.rect = [this] {
        int x = 0;
        int y = 0;
        window_.get_position(x, y);
        // Only the position is read; the size is always kSize because the window cannot be
        // resized.
        return Rect{x, y, MonitorWindow::kSize, MonitorWindow::kSize};
    };
    monitor.view.setOpacity = [this](double opacity) { window_.set_opacity(opacity); };
    monitor.view.setLabel = [this](const std::string& text) {
        label_.set_text(text);
        label_.set_visible(!text.empty());
    };
}

// Once attached, every press is consumed (true), even one that no branch handles. Before attach it
// returns false and the press goes on.
bool MonitorWindowView::onButtonPress(GdkEventButton* event) {
    if (!frame_) return false;
    guard("MonitorWindowView button", [&] {
        // GTK delivers a plain press for each click before the double-click event, so the first
        // click of a double click has already started a move drag.
        if (event->type == GDK_2BUTTON_PRESS && event->button == 1) {
            frame_->onCommand(cmd::HideShow);
        } else if (event->type == GDK_BUTTON_PRESS && event->button == 1) {
            window_.begin_move_drag(static_cast<int>(event->button),
                                    static_cast<int>(event->x_root),
                                    static_cast<int>(event->y_root), event->time);
            frame_->view().bringToForeground();
        } else if (event->type == GDK_BUTTON_PRESS && event->button == 3 && popupTrayMenu_) {
            popupTrayMenu_();
        }
    });
    return true;
}

}  // namespace velvane
