#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// Reads what page scripts hand back as JSON: a string, or an array of strings (anything else in
// the array, such as null, reads as an empty string). Nothing when the text is not of that form.
namespace json_strings {

std::optional<std::string> parseString(std::string_view json);
std::optional<std::vector<std::string>> parseArray(std::string_view json);

}  // namespace json_strings
}  // namespace velvane
