#pragma once
#include <string>
#include <string_view>

namespace velvane {

// Our own page for an address that failed to load, filled from the template file
// "Resource/error.htm" ({{failed_url}} and {{reason}}).
class ErrorPage {
  public:
    // Every placeholder replaced by its escaped value in one pass, so that a value holding a
    // placeholder's text is never expanded again.
    static std::string fill(std::string_view pageTemplate, std::string_view failedUrl,
                            std::string_view reason);
    // The page from the template file in the resource folder, or from a plain built-in
    // template when the file cannot be read.
    static std::string build(const std::string& resourceFolder, std::string_view failedUrl,
                             std::string_view reason);
};

}  // namespace velvane
