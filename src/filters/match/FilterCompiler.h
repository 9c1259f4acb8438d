#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filters/match/NetworkRule.h"

namespace velvane {

// Collects the rules of one or more lists and compiles them into the image that the network
// filter and element hiding read (FilterImage). Each network rule is filed under the rarest
// token that every address it matches must hold whole, so that an address only tries the rules
// filed under its own tokens.
class FilterCompiler {
  public:
    // The public suffix list's text, for third-party rules and site names.
    explicit FilterCompiler(std::string_view publicSuffixList);

    // False for a rule too long to keep (a pattern or selector of 64 KiB or more).
    bool add(NetworkRule rule);
    bool add(CosmeticRule rule);

    std::vector<std::uint64_t> compile() const;

  private:
    std::string publicSuffixList_;
    std::vector<NetworkRule> network_;
    std::vector<CosmeticRule> cosmetic_;
};

}  // namespace velvane
