/*
 * Maps rule option words to request types and back through one table, where several words such as
 * "xhr" and "xmlhttprequest" name the same type.
 */
#include "filters/match/RequestType.h"

#include <array>
#include <utility>

namespace velvane {
namespace {

constexpr std::array<std::pair<std::string_view, RequestType>, 21> kNames = {{
    {"document", RequestType::Document},
    {"doc", RequestType::Document},
    {"subdocument", RequestType::Subdocument},
    {"frame", RequestType::Subdocument},
    {"script", RequestType::Script},
    {"image", RequestType::Image},
    {"stylesheet", RequestType::Stylesheet},
    {"css", RequestType::Stylesheet},
    {"xmlhttprequest", RequestType::XmlHttpRequest},
    {"xhr", RequestType::XmlHttpRequest},
    {"media", RequestType::Media},
    {"font", RequestType::Font},
    {"websocket", RequestType::WebSocket},
    {"ping", RequestType::Ping},
    {"beacon", RequestType::Ping},
    {"object", RequestType::Object},
    {"object-subrequest", RequestType::Object},
    {"other", RequestType::Other},
    {"popup", RequestType::Popup},
    {"main_frame", RequestType::Document},
    {"sub_frame", RequestType::Subdocument},
}};

}  // namespace

// Exact, case-sensitive comparison; an unlisted word gives nullopt.
std::optional<RequestType> requestTypeNamed(std::string_view option) {
    for (const auto& [name, type] : kNames)
        if (name == option) return type;
    return std::nullopt;
}

// Returns the first word listed for the type, so Document gives "document", not "doc" or
// "main_frame".
std::string_view requestTypeName(RequestType type) {
    for (const auto& [name, named] : kNames)
        if (named == type) return name;
    // Every enumerator appears in the table, so only a value outside the enum reaches this.
    return "other";
}

}  // namespace velvane
