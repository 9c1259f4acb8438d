#include "filters/ContentScript.h"

#include <cstdio>

#include "app/settings/AppSettings.h"

namespace velvane {
namespace {

// "$AD" stands where the replacement HTML goes, as a string literal. The elements are taken
// from a copy of the live collection, so replacing one neither skips the next nor, with a
// replacement holding the same tag, visits it again.
constexpr std::string_view kTemplate = R"js((function () {
function cancelError() { return true; }
window.onerror = cancelError;
var blank = $AD;
function killTag(tagName) {
  var base = document.URL.substring(0, document.URL.lastIndexOf('/') + 1);
  var items = Array.prototype.slice.call(document.getElementsByTagName(tagName));
  for (var i = 0; i < items.length; i++) {
    try {
      var item = items[i];
      var address = tagName == 'object' ? (item.movie || item.data) : item.src;
      if (!address) continue;
      address = String(address);
      if (address.indexOf('://') < 0) address = base + address;
      if (window.external && window.external.vbIsAdContent(address)) item.outerHTML = blank;
    } catch (e) {
    }
  }
}
killTag('iframe');
killTag('img');
killTag('embed');
killTag('object');
})();)js";

}  // namespace

std::string ContentScript::stringLiteral(std::string_view text) {
    std::string literal = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                literal += "\\\"";
                break;
            case '\\':
                literal += "\\\\";
                break;
            case '\n':
                literal += "\\n";
                break;
            case '\r':
                literal += "\\r";
                break;
            case '\t':
                literal += "\\t";
                break;
            // "</script>" inside a literal would end a script element the text is put into.
            case '<':
                literal += "\\x3c";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                    literal += escaped;
                } else if (c == 0xe2 && i + 2 < text.size() &&
                           static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(text[i + 2]) == 0xa8 ||
                            static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
                    // Line and paragraph separators end a line in older script engines.
                    literal +=
                        static_cast<unsigned char>(text[i + 2]) == 0xa8 ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    literal += static_cast<char>(c);
                }
        }
    }
    return literal + "\"";
}

std::string ContentScript::build(const AppSettings& settings) {
    if (!settings.killBlank) return {};
    const std::string blank = stringLiteral(settings.blankContent);
    std::string script(kTemplate);
    for (std::size_t at = script.find("$AD"); at != std::string::npos;
         at = script.find("$AD", at + blank.size()))
        script.replace(at, 3, blank);
    return script;
}

}  // namespace velvane
