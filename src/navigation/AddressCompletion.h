#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace velvane {

// Suggestions for a partly typed address, from the typed addresses (and any other list of
// addresses, such as a history).
class AddressCompletion {
  public:
    // The candidate begins with what was typed, ignoring letter case, either as it stands or
    // once its scheme and a leading "www." are set aside.
    static bool matches(const std::string& typed, const std::string& candidate);

    // The matching entries of the sources in order, each address once, at most limit.
    static std::vector<std::string> suggestions(
        const std::string& typed, const std::vector<std::vector<std::string>>& sources,
        std::size_t limit = 20);
};

}  // namespace velvane
