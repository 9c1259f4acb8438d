#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velvane {

// The page engine offers no way to give a top-level load a request body. A POST navigation is
// therefore made by loading a small page that holds the fields of the body in a form and submits
// it. The engine keeps no history entry for a page loaded from memory; the form goes only once
// that page has loaded, because a submission made during a load replaces the current history
// entry, which would be the page the user came from.
class PostFormPage {
  public:
    // The encoding the page is loaded in: a single-byte encoding in which every byte stands for
    // itself, so the field bytes travel back to the server as they came, whatever their charset.
    static constexpr const char* kEncoding = "windows-1252";

    // The page for a POST of body to action, or nothing when the body is not url-encoded form
    // data (its type is taken from a "Content-Type:" line of headers; none means url-encoded).
    static std::optional<std::string> build(const std::string& action,
                                            const std::vector<std::uint8_t>& body,
                                            const std::string& headers);

    // The value of the "Content-Type:" line of "Name: value\r\n" headers, or empty.
    static std::string contentType(const std::string& headers);

    // Name/value pairs of an application/x-www-form-urlencoded body, decoded.
    static std::vector<std::pair<std::string, std::string>> decodeFields(const std::string& body);
};

}  // namespace velvane
