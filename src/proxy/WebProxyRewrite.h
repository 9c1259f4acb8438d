#pragma once
#include <optional>
#include <string>

namespace velvane {

// The address a web proxy template makes of a page address: "%s" takes the address with ":"
// and "/" escaped, "%S" takes it as it is, a template with neither is followed by it. Only
// addresses beginning with "http" or "www." that do not already hold the template are
// rewritten; nothing otherwise.
std::optional<std::string> rewriteThroughWebProxy(const std::string& address,
                                                  const std::string& webProxyTemplate);

}  // namespace velvane
