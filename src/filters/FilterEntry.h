#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace velvane {

// What the user types as a filter list entry, before it is stored.
class FilterEntry {
  public:
    // A real local file becomes the file: address the engine shows for it: a drive path
    // ("C:\dir\page.htm") or an absolute path that exists, neither holding "*". Everything else
    // is kept as typed: "/ads/*" is a pattern, not a file.
    static std::string normalise(std::string_view entry);

    // For an entry that can never match a web address ("/ads/*", "ads.example.com"), the entry
    // with stars added that would: "*/ads/*", "*ads.example.com*". None for an entry that can
    // match one, or names some other kind of address ("file:///x", "about:blank").
    static std::optional<std::string> webSuggestion(std::string_view entry);
};

}  // namespace velvane
