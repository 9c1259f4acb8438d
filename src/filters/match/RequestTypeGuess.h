#pragma once
#include <string_view>

#include "filters/match/RequestType.h"

namespace velvane {

// What the engine tells of a request before it goes out.
struct RequestTraits {
    std::string_view lowerAddress;
    std::string_view accept;    // the Accept header, empty when none
    bool mainDocument = false;  // the page's own address, loading as the page
    bool ping = false;          // sent with a Ping-To header or as text/ping
};

// The engine does not say what a request loads; it is inferred: the page's own document from the
// page, frames from an Accept header asking for HTML, images and style sheets from theirs, and
// the rest (the engine asks for them with "*/*") from the address's extension: scripts by ".js",
// fonts, media, and pages or data fetched by scripts; what is left counts as an XMLHttpRequest
// when it carries a query, else as "other".
RequestType guessRequestType(const RequestTraits& traits);

}  // namespace velvane
