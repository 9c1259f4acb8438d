#pragma once
#include <cstddef>
#include <string>

namespace velvane {

// Cuts text to at most maxBytes, never inside a UTF-8 sequence.
std::string cutUtf8(const std::string& text, std::size_t maxBytes);

}  // namespace velvane
