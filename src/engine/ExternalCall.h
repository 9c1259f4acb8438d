#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// One call of window.external as the page's extension reports it: the address of the frame the
// call came from (as the engine knows it, not as the page says), the method and its arguments
// as text.
struct ExternalCall {
    // Message name of a call, extension to view.
    static constexpr const char* kMessageName = "velvane.external";

    std::string frameAddress;
    std::string method;
    std::vector<std::string> arguments;
    // The address of the calling page's view as the user-interface process records it (not part
    // of the payload): a web process that lies about its frame is not taken at its word.
    std::string viewAddress;

    // The payload: fields separated by LF (address, method, arguments), each with "%", CR and
    // LF escaped as %25, %0D and %0A. Nothing for a payload without address and method or with
    // a broken escape.
    static std::optional<ExternalCall> decode(std::string_view payload);
};

}  // namespace velvane
