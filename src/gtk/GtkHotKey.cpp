/*
 * Grabs one global key combination through keybinder. nameOf turns a stored virtual-key code into
 * a key name, and accelerator adds the modifier bits to make the binding string. registerKey binds
 * that string with onKey as the callback and this object as its data. It keeps the string so that
 * unregisterKey and the destructor release that same binding. Only one combination is held at a
 * time, because each registration first drops the previous one.
 */
#include "gtk/GtkHotKey.h"

#include <keybinder.h>

#include <array>
#include <exception>
#include <utility>

#include "platform/Guard.h"

namespace velvane {

namespace {

// Codes outside the three contiguous ranges, mapped to the display's key names; nameOf searches
// them in order.
constexpr std::array<std::pair<int, std::string_view>, 52> kNamedKeys{{
    {0x08, "BackSpace"},  {0x09, "Tab"},         {0x0D, "Return"},     {0x13, "Pause"},
    {0x1B, "Escape"},     {0x20, "space"},       {0x21, "Page_Up"},    {0x22, "Page_Down"},
    {0x23, "End"},        {0x24, "Home"},        {0x25, "Left"},       {0x26, "Up"},
    {0x27, "Right"},      {0x28, "Down"},        {0x2C, "Print"},      {0x2D, "Insert"},
    {0x2E, "Delete"},     {0x60, "KP_0"},        {0x61, "KP_1"},       {0x62, "KP_2"},
    {0x63, "KP_3"},       {0x64, "KP_4"},        {0x65, "KP_5"},       {0x66, "KP_6"},
    {0x67, "KP_7"},       {0x68, "KP_8"},        {0x69, "KP_9"},       {0x6A, "KP_Multiply"},
    {0x6B, "KP_Add"},     {0x6D, "KP_Subtract"}, {0x6E, "KP_Decimal"}, {0x6F, "KP_Divide"},
    {0x90, "Num_Lock"},   {0x91, "Scroll_Lock"}, {0xBA, "semicolon"},  {0xBB, "equal"},
    {0xBC, "comma"},      {0xBD, "minus"},       {0xBE, "period"},     {0xBF, "slash"},
    {0xC0, "grave"},      {0xDB, "bracketleft"}, {0xDC, "backslash"},  {0xDD, "bracketright"},
    {0xDE, "apostrophe"}, {0xE2, "less"},        {0x5D, "Menu"},       {0x03, "Cancel"},
    {0x0C, "Clear"},      {0x29, "Select"},      {0x2F, "Help"},       {0x2B, "Execute"},
}};

// Indexed by a code's offset within its contiguous range in nameOf.
constexpr std::array<std::string_view, 10> kDigits{"0", "1", "2", "3", "4",
                                                   "5", "6", "7", "8", "9"};
constexpr std::array<std::string_view, 26> kLetters{"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                    "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                                    "s", "t", "u", "v", "w", "x", "y", "z"};
constexpr std::array<std::string_view, 24> kFunctionKeys{
    "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};

// Three ranges are indexed directly: 0x30–0x39 for digits, 0x41–0x5A for letters and 0x70–0x87 for
// function keys. For example, 0x43 − 0x41 = 2 gives "c", and 0x7B − 0x70 = 11 gives "F12". Any
// other code is looked up in kNamedKeys, and an unknown code gives an empty view. The function is
// constexpr so the static_asserts below can run it.
constexpr std::string_view nameOf(int vk) {
    if (vk >= 0x30 && vk <= 0x39) return kDigits[vk - 0x30];
    if (vk >= 0x41 && vk <= 0x5A) return kLetters[vk - 0x41];
    if (vk >= 0x70 && vk <= 0x87) return kFunctionKeys[vk - 0x70];
    for (const auto& [code, name] : kNamedKeys)
        if (code == vk) return name;
    return {};
}

// The table is checked where it is built: a wrong entry here would grab the wrong key.
static_assert(nameOf(192) == "grave");
static_assert(nameOf(0x30) == "0" && nameOf(0x39) == "9");
static_assert(nameOf(0x41) == "a" && nameOf(0x5A) == "z");
static_assert(nameOf(0x70) == "F1" && nameOf(0x7B) == "F12");
// Codes just outside the ranges, and code 0, must stay without a name.
static_assert(nameOf(0) == "" && nameOf(0x3A) == "" && nameOf(0x5B) == "");

}  // namespace

// Releases the grab so keybinder cannot call onKey on a destroyed object.
GtkHotKey::~GtkHotKey() {
    unregisterKey();
}

std::string_view GtkHotKey::keyName(int virtualKey) {
    return nameOf(virtualKey);
}

// Modifiers always come in the order Control, Alt, Shift, and bits other than those three are
// ignored. Example: Control|Alt with 192 gives "<Control><Alt>grave".
std::string GtkHotKey::accelerator(int modifiers, int virtualKey) {
    const std::string_view key = nameOf(virtualKey);
    if (key.empty()) return {};
    std::string text;
    if (modifiers & HotKeyModifier::Control) text += "<Control>";
    if (modifiers & HotKeyModifier::Alt) text += "<Alt>";
    if (modifiers & HotKeyModifier::Shift) text += "<Shift>";
    text += key;
    return text;
}

// The previous key is released first, even when the new one then fails, so a false result leaves
// nothing registered.
bool GtkHotKey::registerKey(int modifiers, int virtualKey, std::function<void()> pressed) {
    unregisterKey();
    const std::string text = accelerator(modifiers, virtualKey);
    if (text.empty()) return false;
    // keybinder_init runs once per process, on the first registration whose key has a name.
    static const bool initialised = [] {
        keybinder_init();
        return true;
    }();
    (void)initialised;
    if (!keybinder_supported()) return false;
    pressed_ = std::move(pressed);
    // Fails when the grab is refused: another program holds the combination.
    if (!keybinder_bind(text.c_str(), &GtkHotKey::onKey, this)) {
        // Cleared again so that a failed registration keeps no callback.
        pressed_ = nullptr;
        return false;
    }
    // Stored only on success, because registered() reads accelerator_.
    accelerator_ = text;
    return true;
}

// Does nothing when no key is bound.
void GtkHotKey::unregisterKey() {
    if (accelerator_.empty()) return;
    keybinder_unbind(accelerator_.c_str(), &GtkHotKey::onKey);
    accelerator_.clear();
    pressed_ = nullptr;
}

void GtkHotKey::onKey(const char*, void* self) {
    auto* hotKey = static_cast<GtkHotKey*>(self);
    if (!hotKey->pressed_) return;
    // The callback is copied before it runs. It may then unregister or re-register the key,
    // replacing pressed_, without destroying the function being run.
    const std::function<void()> call = hotKey->pressed_;
    guard("GtkHotKey::onKey", call);
}

}  // namespace velvane
