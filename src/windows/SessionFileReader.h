#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace velvane {

// One section of a session file (visit lists, closed pages) read as a whole, so that its
// numbered keys come from one version of the file. Keys are found without regard to case;
// values are cut to 2047 bytes. A missing, damaged or binary file reads as what can be parsed.
class SessionFileReader {
  public:
    static constexpr std::size_t kMaxValue = 2047;

    SessionFileReader(const std::string& path, std::string_view section);

    // The value of prefix<n>, or nothing when the key is missing.
    const std::string* find(std::string_view prefix, int n) const;
    // The same, empty when missing.
    std::string value(std::string_view prefix, int n) const;

  private:
    std::unordered_map<std::string, std::string> values_;  // lower-case key -> first value
};

}  // namespace velvane
