#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// What the request filter in the web process works from: its switches and the content lists.
struct FilterState {
    bool contentFilterOn = false;      // listed addresses get the transparent image
    bool recordContentEvents = false;  // each filtered address is reported to the program
    std::vector<std::string> contentFilter;
    std::vector<std::string> contentUnfilter;
    // The compiled image of the filter subscriptions (empty: none) and its generation, which
    // changes whenever the file is written again.
    std::string subscriptionImage;
    std::uint64_t subscriptionGeneration = 0;

    bool operator==(const FilterState&) const = default;
};

// The filter state as the one text payload the program sends to the extensions. The text is
// plain ASCII (list entries are percent-escaped), so it passes the UTF-8 checks of the message
// channel unchanged. Standard C++ only: the extension decodes what the program encodes.
class FilterStateMessage {
  public:
    // Message name of the state, program to extension.
    static constexpr const char* kName = "velvane.filter-state";

    static std::string encode(const FilterState& state);
    // Anything that is not a whole, well-formed payload gives the empty state, which filters
    // nothing.
    static FilterState decode(std::string_view payload);
};

}  // namespace velvane
