// The popup and content "*" rules against the literal rule: the entry cut at every "*", the first
// piece starts the address, each other piece is found after the one before, and for the content
// rule the last piece must end the address. Input: entry, NUL, address.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "filters/match/ContentRule.h"
#include "filters/match/PopupRule.h"

namespace {

// Every placement of the pieces tried, with the places already tried for a piece remembered:
// slow, plainly right.
bool placeFrom(const std::vector<std::string_view>& pieces, std::size_t piece,
               std::string_view address, std::size_t at, bool anchoredEnd,
               std::vector<std::vector<char>>& tried) {
    if (piece == pieces.size()) return !anchoredEnd || at == address.size();
    if (tried[piece][at]) return false;
    tried[piece][at] = 1;
    const std::string_view text = pieces[piece];
    for (std::size_t start = at; start + text.size() <= address.size(); ++start) {
        if (address.substr(start, text.size()) != text) continue;
        if (placeFrom(pieces, piece + 1, address, start + text.size(), anchoredEnd, tried))
            return true;
    }
    return false;
}

bool literalRule(std::string_view entry, std::string_view address, bool anchoredEnd) {
    if (entry.find('*') == std::string_view::npos || entry == "*") return false;
    const auto pieces = velvane::fuzz::splitInput(entry, '*');
    if (address.substr(0, pieces[0].size()) != pieces[0]) return false;
    // An entry ending in "*" leaves the end free either way.
    std::vector<std::vector<char>> tried(pieces.size(), std::vector<char>(address.size() + 1, 0));
    return placeFrom(pieces, 1, address, pieces[0].size(), anchoredEnd && !pieces.back().empty(),
                     tried);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) return 0;  // the oracle backtracks
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find('\0');
    if (cut == std::string_view::npos) return 0;
    const std::string_view entry = bytes.substr(0, cut);
    const std::string_view address = bytes.substr(cut + 1);
    if (velvane::matchesPopupRule(entry, address) != literalRule(entry, address, false))
        std::abort();
    if (velvane::matchesContentRule(entry, address) != literalRule(entry, address, true))
        std::abort();
    return 0;
}
