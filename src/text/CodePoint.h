#pragma once
#include <cstdint>
#include <string>

namespace velvane {

// Appends one code point as UTF-8.
void appendCodePoint(std::string& out, std::uint32_t code);

}  // namespace velvane
