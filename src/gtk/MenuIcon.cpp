#include "gtk/MenuIcon.h"

namespace velvane {
namespace {

void putInFront(Gtk::MenuItem& item, Gtk::Image& image) {
    Gtk::Widget* label = item.get_child();
    if (!label) return;
    // Kept alive while it moves from the item into the box.
    label->reference();
    item.remove();
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    box->pack_start(image, Gtk::PACK_SHRINK);
    box->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    label->unreference();
    item.add(*box);
}

}  // namespace

void addMenuIcon(Gtk::MenuItem& item, const Glib::ustring& iconName) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(iconName, Gtk::ICON_SIZE_MENU);
    putInFront(item, *image);
}

void addMenuIcon(Gtk::MenuItem& item, const Glib::RefPtr<Gdk::Pixbuf>& image,
                 const Glib::ustring& fallbackIconName) {
    if (image) {
        putInFront(item, *Gtk::make_managed<Gtk::Image>(image));
    } else if (!fallbackIconName.empty()) {
        addMenuIcon(item, fallbackIconName);
    } else {
        // An empty place keeps the caption in line with the captions that have an image.
        auto* place = Gtk::make_managed<Gtk::Image>();
        place->set_size_request(16, 16);
        putInFront(item, *place);
    }
}

}  // namespace velvane
