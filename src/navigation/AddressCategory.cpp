/*
 * Sorts addresses into local file, near (own machine or local network), internet and blank. From
 * the categories of a page's requested and new address it then decides how a navigation changes
 * the download-control flags. judgedPart picks the text that counts, of classifies it, and
 * downloadControlChange compares two classifications under the DownAll setting.
 */
#include "navigation/AddressCategory.h"

#include <algorithm>

#include "navigation/AddressFunctions.h"

namespace velvane {
namespace {

using F = AddressFunctions;
constexpr auto npos = std::string_view::npos;

// A script or mail address is judged by what follows its first character 1 and the character
// after it (where a spoofed address hides its real part), empty when there is none.
std::string_view judgedPart(std::string_view address) {
    // The schemes are searched for anywhere in the address and with letter case kept; an address
    // without them is judged whole.
    if (address.find("javascript:") == npos && address.find("vbscript:") == npos &&
        address.find("mailto:") == npos)
        return address;
    const auto marker = address.find('\x01');
    // With no marker, or nothing after the marker and the next character, the judged part is
    // empty.
    if (marker == npos || marker + 2 > address.size()) return {};
    return address.substr(marker + 2);
}

// True when one string starts with the other; "a/b" and "a/bc" share their prefix.
bool samePrefix(const std::string& a, const std::string& b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    return a.compare(0, shorter, b, 0, shorter) == 0;
}

}  // namespace

int AddressCategory::of(std::string_view address) {
    const std::string_view text = judgedPart(address);
    if (F::startsWith(text, "about:blank") || F::startsWith(text, "res://")) return Blank;
    // A colon as the second character reads as a drive letter, as in "C:/dir".
    if (F::startsWith(text, "file:") || (text.size() >= 2 && text[1] == ':') ||
        F::isPosixPath(text))
        return LocalFile;
    const auto dot = text.find('.');
    if (dot != npos && text.find('/', std::max<std::size_t>(8, dot)) != npos) {
        // Loopback addresses that would otherwise pass the slash test still count as near.
        for (std::string_view own :
             {"127.0.0.1", "localhost", "http://127.0.0.1", "http://localhost"})
            if (F::startsWith(text, own)) return Near;
        return Internet;
    }
    return Near;
}

std::string AddressCategory::normalised(const std::string& address) {
    if (address.size() >= 2 && address[1] == ':') {
        std::string path = address;
        std::replace(path.begin(), path.end(), '\\', '/');
        return "file:///" + path;
    }
    if (F::isPosixPath(address)) return "file://" + address;
    return address;
}

AddressCategory::Change AddressCategory::downloadControlChange(
    int downAll, const std::string& requested, const std::string& address,
    const std::string& normalisedAddress) {
    const int before = of(requested);
    const int after = of(address);
    // The move goes elsewhere when the requested address differs from the normalised new one and
    // is not simply a longer or shorter form of it. A different string of equal length also counts
    // as elsewhere.
    const bool elsewhere =
        requested != normalisedAddress &&
        (requested.size() == normalisedAddress.size() || !samePrefix(requested, normalisedAddress));
    // Leaving for a non-local category keeps the flags when the category is unchanged. It restores
    // the saved flags only when the move leaves what DownAll covers: a local file when DownAll is
    // 1, a local file or near page when it is 2.
    if (elsewhere && after != LocalFile) {
        if (before == after) return Change::None;
        const bool restore = (after == Internet && downAll == 1 && before == LocalFile) ||
                             (after == Internet && downAll == 2 && before < Internet) ||
                             (after == Near && downAll == 1 && before == LocalFile);
        return restore ? Change::RestoreSaved : Change::None;
    }
    // Otherwise a blank page restores the saved flags. A local file, or a near page when DownAll
    // is 2, gets the full local flags, and anything else restores.
    if (after == Blank) return Change::RestoreSaved;
    if (after == LocalFile || (downAll == 2 && after == Near)) return Change::FullLocal;
    return Change::RestoreSaved;
}

}  // namespace velvane
