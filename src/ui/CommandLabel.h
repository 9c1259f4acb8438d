#pragma once
#include <string>

namespace velvane {

// The text after the "\n" of a command's string (its tooltip and tool bar label), in the current
// language; the whole string when it has no "\n".
std::string commandLabel(int id);

}  // namespace velvane
