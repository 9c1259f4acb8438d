/*
 * Converts the program's Accelerator descriptions into GDK key values and modifier masks, and
 * compares key presses against them. A key name is matched case-insensitively against a fixed
 * table, then against F1 to F24, then as a single letter or digit. Anything else gives key 0,
 * which both converters report as false. acceleratorGroupCarries and keyPressMatches then decide
 * whether a GTK accelerator group can take the shortcut or the window must match presses itself.
 */
#include "gtk/AcceleratorText.h"

#include <cctype>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

guint keyFromName(const std::string& name) {
    static const std::pair<const char*, guint> named[] = {
        {"`", GDK_KEY_grave},
        {"~", GDK_KEY_asciitilde},
        {"del", GDK_KEY_Delete},
        {"delete", GDK_KEY_Delete},
        {"ins", GDK_KEY_Insert},
        {"insert", GDK_KEY_Insert},
        {"enter", GDK_KEY_Return},
        {"esc", GDK_KEY_Escape},
        {"escape", GDK_KEY_Escape},
        {"home", GDK_KEY_Home},
        {"end", GDK_KEY_End},
        {"left", GDK_KEY_Left},
        {"right", GDK_KEY_Right},
        {"up", GDK_KEY_Up},
        {"down", GDK_KEY_Down},
        {"pgup", GDK_KEY_Page_Up},
        {"pgdn", GDK_KEY_Page_Down},
        {"pageup", GDK_KEY_Page_Up},
        {"pagedown", GDK_KEY_Page_Down},
        {"tab", GDK_KEY_Tab},
        {"space", GDK_KEY_space},
        {"backspace", GDK_KEY_BackSpace},
        {"+", GDK_KEY_plus},
        {"-", GDK_KEY_minus},
        {"=", GDK_KEY_equal},
        {",", GDK_KEY_comma},
        {".", GDK_KEY_period},
        {"/", GDK_KEY_slash},
        {"\\", GDK_KEY_backslash},
        {";", GDK_KEY_semicolon},
        {"'", GDK_KEY_apostrophe},
        {"numpad +", GDK_KEY_KP_Add},
        {"numpad -", GDK_KEY_KP_Subtract},
        {"numpad /", GDK_KEY_KP_Divide},
        {"numpad *", GDK_KEY_KP_Multiply},
        {"[", GDK_KEY_bracketleft},
        {"]", GDK_KEY_bracketright},
    };
    // Lower-cased first, so "PgUp" and "pgup" find the same entry.
    const std::string key = lowerAscii(name);
    for (const auto& [text, value] : named)
        if (key == text) return value;
    // "f" followed only by digits: "f5" gives F1 + 4. "f0" and "f25" fall through, and a lone "f"
    // is too short, so it reaches the letter case below.
    if (key.size() >= 2 && key[0] == 'f' && std::all_of(key.begin() + 1, key.end(), ::isdigit)) {
        const int n = std::stoi(key.substr(1));
        if (n >= 1 && n <= 24) return GDK_KEY_F1 + static_cast<guint>(n - 1);
    }
    // Letters and digits map to their own key value; because the name was lower-cased, "N" yields
    // the lower-case n keyval.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        return gdk_unicode_to_keyval(static_cast<guint32>(key[0]));
    return 0;
}

}  // namespace

bool toGdkAccelerator(const Accelerator& accelerator, guint& key, Gdk::ModifierType& modifiers) {
    // Cleared first so no earlier bits survive; only Ctrl, Shift and Alt (MOD1) are ever set.
    modifiers = Gdk::ModifierType(0);
    if (accelerator.ctrl) modifiers |= Gdk::CONTROL_MASK;
    if (accelerator.shift) modifiers |= Gdk::SHIFT_MASK;
    if (accelerator.alt) modifiers |= Gdk::MOD1_MASK;
    key = keyFromName(accelerator.key);
    return key != 0;
}

bool parseAcceleratorText(const std::string& text, guint& key, Gdk::ModifierType& modifiers) {
    const auto accelerator = Accelerator::parse(text);
    // False when the text does not parse or names an unknown key.
    return accelerator && toGdkAccelerator(*accelerator, key, modifiers);
}

bool acceleratorGroupCarries(guint key, Gdk::ModifierType modifiers) {
    return gtk_accelerator_valid(key, static_cast<GdkModifierType>(modifiers)) != FALSE;
}

bool keyPressMatches(const GdkEventKey& event, guint key, Gdk::ModifierType modifiers) {
    constexpr guint kModifiers = GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK;
    // Only Ctrl, Shift and Alt are compared, so lock keys such as Caps Lock or Num Lock do not
    // affect the match. Those three must agree exactly.
    if ((event.state & kModifiers) != (static_cast<guint>(modifiers) & kModifiers)) return false;
    // Both sides are lower-cased, so Shift+N, which arrives as upper-case N, matches key n.
    guint pressed = gdk_keyval_to_lower(event.keyval);
    // Shift+Tab and keypad Tab count as Tab.
    if (pressed == GDK_KEY_ISO_Left_Tab || pressed == GDK_KEY_KP_Tab) pressed = GDK_KEY_Tab;
    return pressed == gdk_keyval_to_lower(key);
}

}  // namespace velvane
