/*
 * Infers a request's type from what the engine reports, testing in a fixed order: a WebSocket
 * scheme, the page's own document, pings, the Accept header, the path's extension, and last
 * whether a query is present. The first test that fits decides, so an address ending ".js" fetched
 * with an Accept of "image/png" counts as an image.
 */
#include "filters/match/RequestTypeGuess.h"

#include <array>
#include <utility>

namespace velvane {
namespace {

// The path's extension, lowercased already: "js" for ".../a.min.js?x=1".
std::string_view extensionOf(std::string_view address) {
    const std::size_t scheme = address.find("://");
    const std::size_t pathStart =
        scheme == std::string_view::npos ? 0 : address.find('/', scheme + 3);
    if (pathStart == std::string_view::npos) return {};
    std::string_view path = address.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory name, as in "/v1.2/file", so there is no
    // extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

// HTML pages reach this table only when the Accept header did not ask for HTML, so they count as
// fetched by scripts.
constexpr std::array<std::pair<std::string_view, RequestType>, 29> kExtensions = {{
    {"js", RequestType::Script},
    {"mjs", RequestType::Script},
    {"css", RequestType::Stylesheet},
    {"png", RequestType::Image},
    {"jpg", RequestType::Image},
    {"jpeg", RequestType::Image},
    {"gif", RequestType::Image},
    {"webp", RequestType::Image},
    {"avif", RequestType::Image},
    {"svg", RequestType::Image},
    {"ico", RequestType::Image},
    {"bmp", RequestType::Image},
    {"woff", RequestType::Font},
    {"woff2", RequestType::Font},
    {"ttf", RequestType::Font},
    {"otf", RequestType::Font},
    {"eot", RequestType::Font},
    {"mp4", RequestType::Media},
    {"webm", RequestType::Media},
    {"m3u8", RequestType::Media},
    {"mp3", RequestType::Media},
    {"ogg", RequestType::Media},
    {"m4a", RequestType::Media},
    {"ts", RequestType::Media},
    {"html", RequestType::XmlHttpRequest},
    {"htm", RequestType::XmlHttpRequest},
    {"json", RequestType::XmlHttpRequest},
    {"xml", RequestType::XmlHttpRequest},
    {"swf", RequestType::Object},
}};

}  // namespace

RequestType guessRequestType(const RequestTraits& traits) {
    const std::string_view address = traits.lowerAddress;
    if (address.starts_with("ws://") || address.starts_with("wss://"))
        return RequestType::WebSocket;
    if (traits.mainDocument) return RequestType::Document;
    if (traits.ping) return RequestType::Ping;
    const std::string_view accept = traits.accept;
    if (accept.starts_with("text/html") ||
        accept.find("application/xhtml") != std::string_view::npos)
        return RequestType::Subdocument;
    if (accept.starts_with("image/")) return RequestType::Image;
    if (accept.starts_with("text/css")) return RequestType::Stylesheet;
    if (accept.starts_with("video/") || accept.starts_with("audio/")) return RequestType::Media;
    const std::string_view extension = extensionOf(address);
    for (const auto& [name, type] : kExtensions)
        if (name == extension) return type;
    if (address.find('?') != std::string_view::npos) return RequestType::XmlHttpRequest;
    return RequestType::Other;
}

}  // namespace velvane
