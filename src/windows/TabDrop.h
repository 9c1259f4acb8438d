#pragma once
#include <functional>
#include <optional>
#include <string>

namespace velvane {

// Text dropped on the tab bar becomes an address to open, unless it is a script or mail address.
class TabDrop {
  public:
    // Answers the address of an alias name, or nothing when the text is no alias.
    using AliasLookup = std::function<std::optional<std::string>(const std::string& text)>;

    // The address for the dropped text; nothing when it is empty or refused. lookup, when
    // given, may replace the text by an alias's address.
    static std::optional<std::string> address(const std::string& text,
                                              const AliasLookup& lookup = {});

    // True for text that would run script or start mail: "javascript:", "vbscript:" and
    // "mailto:" at its start, in any letter case.
    static bool refused(const std::string& address);
};

}  // namespace velvane
