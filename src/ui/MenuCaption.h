#pragma once
#include <string>
#include <string_view>

namespace velvane {

// A caption longer than maxBytes keeps its first maxBytes bytes, never ending inside a UTF-8
// character, and gets "..." (the menus' MenuSize setting). A maxBytes of 0 or less cuts nothing.
std::string cutMenuCaption(std::string_view text, int maxBytes);

// A page title or file name shown as it is: an "&" in it is not a mnemonic.
std::string literalMenuCaption(std::string_view text);

}  // namespace velvane
