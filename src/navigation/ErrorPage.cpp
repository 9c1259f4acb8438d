/*
 * Builds the page shown for an address that failed to load. build() reads the template file from
 * the resource folder, or uses the built-in template when it cannot, and then fill() puts the
 * HTML-escaped address and reason in place of their placeholders. Replacement is one forward scan
 * over the template, so text inserted from the values is never scanned again.
 */
#include "navigation/ErrorPage.h"

#include "text/HtmlText.h"

#include <fstream>
#include <sstream>

namespace velvane {
namespace {

constexpr std::string_view kUrlPlaceholder = "{{failed_url}}";
constexpr std::string_view kReasonPlaceholder = "{{reason}}";
// A template file over 1,048,576 bytes is rejected whole, and the built-in template is used
// instead.
constexpr std::size_t kMaxTemplateBytes = 1 << 20;

// The policy default-src 'none' keeps the built-in page from running scripts or loading any
// resources. The address appears twice, once as text and once in the retry link.
constexpr std::string_view kBuiltInTemplate =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'\">"
    "<title>Page not loaded</title></head><body>"
    "<h1>This page could not be loaded</h1><p>{{failed_url}}</p><p>{{reason}}</p>"
    "<p><a href=\"{{failed_url}}\">Try again</a></p></body></html>";

// An unreadable file and an oversized one both give an empty string. build() treats that, like an
// empty error.htm, as a reason to use the built-in template.
std::string readTemplate(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    return text.size() <= kMaxTemplateBytes ? text : std::string();
}

}  // namespace

std::string ErrorPage::fill(std::string_view pageTemplate, std::string_view failedUrl,
                            std::string_view reason) {
    const std::string url = htmlEscaped(failedUrl);
    const std::string why = htmlEscaped(reason);
    std::string page;
    // The reserved size is only an estimate; a template that uses a placeholder twice simply makes
    // the string grow.
    page.reserve(pageTemplate.size() + url.size() + why.size());
    std::size_t from = 0;
    while (from < pageTemplate.size()) {
        const std::size_t open = pageTemplate.find("{{", from);
        if (open == std::string_view::npos) break;
        page.append(pageTemplate, from, open - from);
        const std::string_view rest = pageTemplate.substr(open);
        if (rest.substr(0, kUrlPlaceholder.size()) == kUrlPlaceholder) {
            page += url;
            from = open + kUrlPlaceholder.size();
        } else if (rest.substr(0, kReasonPlaceholder.size()) == kReasonPlaceholder) {
            page += why;
            from = open + kReasonPlaceholder.size();
        } else {
            page += "{{";
            from = open + 2;
        }
    }
    // Copies the text after the last placeholder, or the whole template when it has no "{{".
    if (from < pageTemplate.size()) page.append(pageTemplate, from);
    return page;
}

std::string ErrorPage::build(const std::string& resourceFolder, std::string_view failedUrl,
                             std::string_view reason) {
    // The file name is joined to resourceFolder without a separator, so the folder must end with
    // one.
    const std::string pageTemplate = readTemplate(resourceFolder + "error.htm");
    return fill(pageTemplate.empty() ? kBuiltInTemplate : std::string_view(pageTemplate), failedUrl,
                reason);
}

}  // namespace velvane
