/*
 * Reads the modifier keys held right now from the GDK keymap of the default display; with no
 * display or keymap, no modifier counts as held.
 */
#include "gtk/GtkModifierKeys.h"

#include <gdk/gdk.h>

namespace velvane {

unsigned GtkModifierKeys::state() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(display);
    return keymap ? gdk_keymap_get_modifier_state(keymap) : 0;
}

bool GtkModifierKeys::control() const {
    return (state() & GDK_CONTROL_MASK) != 0;
}

bool GtkModifierKeys::shift() const {
    return (state() & GDK_SHIFT_MASK) != 0;
}

bool GtkModifierKeys::alt() const {
    return (state() & GDK_MOD1_MASK) != 0;
}

}  // namespace velvane
