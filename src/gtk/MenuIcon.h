#pragma once
#include <gtkmm.h>

namespace velvane {

// Puts a theme icon in front of a menu item's caption (favourite folders and pages). The
// caption's label, with its mnemonic and accelerator, stays as it is.
void addMenuIcon(Gtk::MenuItem& item, const Glib::ustring& iconName);
// The same with a skin image; without one, the theme icon (when named) or an empty place of the
// image's size.
void addMenuIcon(Gtk::MenuItem& item, const Glib::RefPtr<Gdk::Pixbuf>& image,
                 const Glib::ustring& fallbackIconName = {});

// The icons of the favourites in menus.
inline constexpr const char* kFolderIcon = "folder";
inline constexpr const char* kPageIcon = "text-html";

}  // namespace velvane
