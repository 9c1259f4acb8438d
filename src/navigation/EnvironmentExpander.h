#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace velvane {

// Expands the variables of a typed path: "%NAME%", "$NAME", "${NAME}" and a leading "~". A name
// that is not set stays as it was written.
class EnvironmentExpander {
  public:
    using Lookup = std::function<std::optional<std::string>(const std::string& name)>;

    // The process environment.
    static Lookup environment();

    // The expanded text, or nothing when it would grow beyond maxLength bytes.
    static std::optional<std::string> expand(const std::string& text, std::size_t maxLength,
                                             const Lookup& lookup = environment());
};

}  // namespace velvane
