/*
 * Shortens over-long menu captions with an ellipsis and doubles each "&" so that a title or file
 * name is drawn literally.
 */
#include "ui/MenuCaption.h"

#include "app/language/Utf8Text.h"

namespace velvane {

std::string cutMenuCaption(std::string_view text, int maxBytes) {
    if (maxBytes <= 0 || text.size() <= static_cast<std::size_t>(maxBytes))
        return std::string(text);
    return cutUtf8(std::string(text), static_cast<std::size_t>(maxBytes)) + "...";
}

std::string literalMenuCaption(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        // "R&D" becomes "R&&D", which the menu draws as "R&D".
        if (c == '&') out += '&';
    }
    return out;
}

}  // namespace velvane
