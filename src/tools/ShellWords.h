#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// Splits a parameter text into words the way a POSIX shell splits a command line, and nothing
// more: blanks separate words, single quotes keep everything literally, double quotes keep all
// but the backslash escapes of \" \\ \$ \` and a line break, a backslash outside quotes takes the
// next character literally, and "#" at the start of a word comments out the rest of the line.
// Nothing is expanded or run. Nothing when a quote is left open or the text ends in a backslash.
std::optional<std::vector<std::string>> splitShellWords(std::string_view text);

}  // namespace velvane
