#pragma once
#include <string>
#include <string_view>

namespace velvane {

struct AppSettings;

// The content script run in each loaded page: it asks the page's external object about the
// address of every iframe, image, embed and object and replaces the listed ones with
// BlankContent.
class ContentScript {
  public:
    // Empty while KillBlank is off.
    static std::string build(const AppSettings& settings);
    // The text as a JavaScript string literal in double quotes, so that whatever the user put in
    // BlankContent stays data and never becomes script.
    static std::string stringLiteral(std::string_view text);
};

}  // namespace velvane
