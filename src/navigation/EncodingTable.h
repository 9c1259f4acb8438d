#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace velvane {

// The items of the "Enco&de" menu and the character set each reads the page in.
struct Encoding {
    int command = 0;
    std::string_view charset;
    // The item hands the choice back to the engine's own detection.
    bool automatic = false;
};

class EncodingTable {
  public:
    static std::span<const Encoding> all();
    static std::optional<Encoding> find(int command);
};

}  // namespace velvane
