#pragma once
#include <string>
#include <string_view>

namespace velvane {

// Text made safe for an HTML page: element content and quoted attribute values alike.
std::string htmlEscaped(std::string_view text);

}  // namespace velvane
