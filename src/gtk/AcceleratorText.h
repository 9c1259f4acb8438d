#pragma once
#include <gtkmm.h>

#include <string>

#include "ui/Accelerator.h"

namespace velvane {

// Reads a shortcut as menus show it ("Ctrl+Shift+N", "F5", "Alt+Home", "Ctrl+`") into a key and
// modifiers; false when the text names no key we know.
bool toGdkAccelerator(const Accelerator& accelerator, guint& key, Gdk::ModifierType& modifiers);
bool parseAcceleratorText(const std::string& text, guint& key, Gdk::ModifierType& modifiers);

}  // namespace velvane
