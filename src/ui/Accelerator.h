#pragma once
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace velvane {

// A key combination of the main accelerator table, free of any toolkit: modifiers and a key name
// written as the menu captions write it ("F5", "N", "0", "Esc", "Up", "Down", "Left", "Right",
// "Home", "Numpad +", "Numpad -", "Numpad /", "`"). The toolkit maps the key name to its own key.
struct Accelerator {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    std::string key;

    // "Ctrl+Shift+F5" gives Ctrl, Shift and "F5". Modifier names ("Ctrl", "Shift", "Alt") are
    // taken without regard to case; the key is everything after the last of them, so that
    // "Ctrl+Numpad +" has the key "Numpad +" and "Ctrl++" the key "+". A single letter is kept in
    // upper case. Empty text, a lone modifier or a modifier given twice gives nothing.
    static std::optional<Accelerator> parse(std::string_view text) {
        Accelerator result;
        while (true) {
            const auto plus = text.find('+');
            if (plus == std::string_view::npos || plus + 1 >= text.size()) break;
            bool* flag = modifierFlag(result, text.substr(0, plus));
            if (!flag) break;
            if (*flag) return std::nullopt;
            *flag = true;
            text.remove_prefix(plus + 1);
        }
        if (text.empty() || modifierFlag(result, text)) return std::nullopt;
        // "Ctrl+" names a modifier without a key.
        if (text.size() > 1 && text.back() == '+' &&
            modifierFlag(result, text.substr(0, text.size() - 1))) {
            return std::nullopt;
        }
        result.key = std::string(text);
        if (result.key.size() == 1) {
            result.key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        }
        return result;
    }

    // The canonical text: "Ctrl+", "Shift+" and "Alt+" in this order, then the key.
    std::string text() const {
        std::string out;
        if (ctrl) out += "Ctrl+";
        if (shift) out += "Shift+";
        if (alt) out += "Alt+";
        return out + key;
    }

    bool operator==(const Accelerator&) const = default;

  private:
    static bool* modifierFlag(Accelerator& accelerator, std::string_view name) {
        auto is = [name](std::string_view wanted) {
            if (name.size() != wanted.size()) return false;
            for (std::size_t i = 0; i < name.size(); ++i) {
                if (std::tolower(static_cast<unsigned char>(name[i])) != wanted[i]) return false;
            }
            return true;
        };
        if (is("ctrl")) return &accelerator.ctrl;
        if (is("shift")) return &accelerator.shift;
        if (is("alt")) return &accelerator.alt;
        return nullptr;
    }
};

}  // namespace velvane
