/*
 * Builds the side bar: a header row with an ellipsized caption and a close button, over a
 * Gtk::Stack with one page per panel. addPanel records the panel's caption in panels_ and adds its
 * widget to the stack under a name made from the panel value. showPanel then shows that caption
 * and switches the stack to that page. Pressing close calls closeRequested when it is set.
 */
#include "gtk/SideBarArea.h"

namespace velvane {
namespace {
std::string pageName(IFrameView::SidePanel panel) {
    // A panel whose value is 2 gives "panel2"; addPanel and showPanel both name pages this way, so
    // they find the same page.
    return "panel" + std::to_string(static_cast<int>(panel));
}
}  // namespace

SideBarArea::SideBarArea() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2) {
    caption_.set_xalign(0.0F);
    caption_.set_ellipsize(Pango::ELLIPSIZE_END);
    close_.set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_MENU);
    close_.set_relief(Gtk::RELIEF_NONE);
    close_.set_can_focus(false);
    close_.signal_clicked().connect([this] {
        if (closeRequested) closeRequested();
    });
    header_.set_border_width(2);
    header_.pack_start(caption_, Gtk::PACK_EXPAND_WIDGET);
    header_.pack_end(close_, Gtk::PACK_SHRINK);
    pack_start(header_, Gtk::PACK_SHRINK);
    pack_start(stack_, Gtk::PACK_EXPAND_WIDGET);
    set_size_request(80, -1);
    header_.show_all();
    stack_.show();
    // Hidden until a panel is opened, whatever shows the window around it.
    set_no_show_all(true);
}

void SideBarArea::addPanel(Panel panel, Gtk::Widget& widget, const std::string& caption) {
    // A panel already added is ignored, so its first widget and caption stay.
    if (hasPanel(panel)) return;
    panels_[panel] = caption;
    stack_.add(widget, pageName(panel));
    widget.show_all();
}

void SideBarArea::showPanel(Panel panel) {
    const auto found = panels_.find(panel);
    // An unknown panel leaves the caption and the visible page unchanged.
    if (found == panels_.end()) return;
    caption_.set_text(found->second);
    stack_.set_visible_child(pageName(panel));
}

}  // namespace velvane
