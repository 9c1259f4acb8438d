#pragma once
#include <gtkmm.h>

#include <string>

#include "ui/Accelerator.h"

namespace velvane {

// Reads a shortcut as menus show it ("Ctrl+Shift+N", "F5", "Alt+Home", "Ctrl+`") into a key and
// modifiers; false when the text names no key we know.
bool toGdkAccelerator(const Accelerator& accelerator, guint& key, Gdk::ModifierType& modifiers);
bool parseAcceleratorText(const std::string& text, guint& key, Gdk::ModifierType& modifiers);

// Whether a GTK accelerator group can carry the key. Groups refuse Tab combinations: GTK keeps
// them for moving the focus, so the window has to catch them itself before that happens.
bool acceleratorGroupCarries(guint key, Gdk::ModifierType modifiers);
// Whether a key press is the key with exactly these modifiers (Shift+Tab arrives as
// ISO_Left_Tab, letters in either case).
bool keyPressMatches(const GdkEventKey& event, guint key, Gdk::ModifierType modifiers);

}  // namespace velvane
