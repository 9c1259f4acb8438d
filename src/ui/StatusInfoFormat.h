#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace velvane {

// Composes the status bar's information field from its format: each capital letter from "A" to
// "U" is replaced by what valueOf gives for it, "V" to "Z" stand for nothing, and every other
// character (lower-case letters included) is copied as it stands.
std::string formatStatusInfo(std::string_view format,
                             const std::function<std::string(char)>& valueOf);

// Online time as "%02d:%02d:%02d", the hours counted modulo 24.
std::string formatOnlineTime(long long seconds);

}  // namespace velvane
