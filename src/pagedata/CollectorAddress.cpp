/*
 * Decides whether text can be opened as an address, and picks the address out of the line that
 * holds the start of the selection, splitting that line at the " => " and " <= " markers.
 */
#include "pagedata/CollectorAddress.h"

#include <algorithm>

#include "pagedata/CollectorText.h"

namespace velvane {

bool CollectorAddress::isAddress(std::string_view text) {
    for (std::string_view prefix :
         {"http://", "file://", "https://", "www.", "ftp://", "ftp.", "res://"})
        if (text.starts_with(prefix)) return true;
    if (text == "about:blank") return true;
    // The drive form needs ':' as the second character, followed by nothing, '/' or '\'. So "C:"
    // and "C:\x" count as addresses, but "C:x" does not.
    if (text.size() >= 2 && text[1] == ':' &&
        (text.size() == 2 || text[2] == '/' || text[2] == '\\'))
        return true;
    return text.starts_with('/');
}

std::string CollectorAddress::fromCursorLine(std::string_view text, std::size_t selectionStart,
                                             std::size_t selectionEnd) {
    selectionStart = std::min(selectionStart, text.size());
    selectionEnd = std::max(selectionStart, std::min(selectionEnd, text.size()));
    // The search starts just before the selection start, so a selection that begins right after a
    // newline takes the line starting there.
    const std::size_t lineStart =
        selectionStart == 0 ? 0 : text.rfind('\n', selectionStart - 1) + 1;  // npos + 1 == 0
    std::size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view whole = text.substr(lineStart, lineEnd - lineStart);
    if (whole.ends_with('\r')) whole.remove_suffix(1);
    // Only the first kMaxLineCharacters characters of the line are searched for the markers.
    const std::string line = CollectorText::firstCharacters(whole, kMaxLineCharacters);

    static constexpr std::string_view kForward = " => ";
    static constexpr std::string_view kBack = " <= ";
    const auto forward = line.find(kForward);
    if (forward == std::string::npos) return CollectorText::trimBlanks(line);
    const std::size_t afterForward = forward + kForward.size();
    const auto back = line.find(kBack, afterForward);
    if (back == std::string::npos) return CollectorText::trimBlanks(line.substr(afterForward));
    // The selection end is measured from the line start. For "a => b <= c", " <= " is at 6: a
    // selection ending at 8 gives "c", and one ending at 3 gives "b".
    if (selectionEnd - lineStart > back)
        return CollectorText::trimBlanks(line.substr(back + kBack.size()));
    return CollectorText::trimBlanks(line.substr(afterForward, back - afterForward));
}

}  // namespace velvane
