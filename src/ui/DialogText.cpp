/*
 * Text within maxBytes comes back unchanged; longer text keeps its first maxBytes bytes through
 * cutUtf8, followed by "...".
 */
#include "ui/DialogText.h"

#include "app/language/Utf8Text.h"

namespace velvane {

std::string cutDialogText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    return cutUtf8(std::string(text.substr(0, maxBytes)), maxBytes) + "...";
}

}  // namespace velvane
