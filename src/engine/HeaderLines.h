#pragma once
#include <string>
#include <utility>
#include <vector>

namespace velvane {

// Extra request headers as callers hand them to the engine: "Name: value" lines ended by CR LF
// (a bare LF is accepted too).
class HeaderLines {
  public:
    // The well-formed lines as (name, value) pairs, in order. A line without a colon, or whose
    // name is empty or holds characters a header name may not hold, is skipped.
    static std::vector<std::pair<std::string, std::string>> parse(const std::string& headers);

    // The value of the first header with this name (compared without regard to case), or empty.
    static std::string value(const std::string& headers, const std::string& name);
};

}  // namespace velvane
