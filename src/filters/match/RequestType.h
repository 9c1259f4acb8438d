#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace velvane {

// What a request loads, as subscription rules name it ("$script", "$image", ...). Popup stands
// for a page window a page opens; only the popup filter asks with it.
enum class RequestType : std::uint8_t {
    Document,
    Subdocument,
    Script,
    Image,
    Stylesheet,
    XmlHttpRequest,
    Media,
    Font,
    WebSocket,
    Ping,
    Object,
    Other,
    Popup,
};

using RequestTypeMask = std::uint16_t;

constexpr RequestTypeMask requestTypeBit(RequestType type) {
    return static_cast<RequestTypeMask>(1u << static_cast<unsigned>(type));
}

// Every type a rule without type options applies to: all but popups, which only rules that name
// them take part in.
constexpr RequestTypeMask kAnyLoadedType = requestTypeBit(RequestType::Popup) - 1;

// The type an option names ("script", "xhr", "frame", ...), or none for an unknown word.
std::optional<RequestType> requestTypeNamed(std::string_view option);

// The option word of a type ("script", "xmlhttprequest", ...).
std::string_view requestTypeName(RequestType type);

}  // namespace velvane
