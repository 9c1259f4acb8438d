/*
 * Splits a script text into its language and its code, and tells which language the page engine
 * can run. parse only reads the given text and keeps no state between calls.
 */
#include "pagedata/PageScript.h"

#include "text/TextFunctions.h"

namespace velvane {

std::optional<PageScript> PageScript::parse(const std::string& text) {
    const auto open = text.find('<');
    const auto close = text.find('>');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;

    // The tag is checked for javascript before jscript and vbscript. So a tag that names both
    // JavaScript and VBScript counts as javascript.
    const std::string tag = lowerAscii(text.substr(open, close - open + 1));
    PageScript script;
    if (tag.find("javascript") != std::string::npos) {
        script.language = "javascript";
    } else if (tag.find("jscript") != std::string::npos) {
        script.language = "jscript";
    } else if (tag.find("vbscript") != std::string::npos) {
        script.language = "vbscript";
    } else {
        return std::nullopt;
    }

    const auto end = lowerAscii(text).find("</script>", close + 1);
    // end == close + 1 means "</script>" follows the tag at once, which would leave the code
    // empty.
    if (end == std::string::npos || end == close + 1) return std::nullopt;
    script.code = text.substr(close + 1, end - close - 1);
    return script;
}

bool PageScript::runnable(const std::string& language) {
    const std::string name = lowerAscii(language);
    return name == "javascript" || name == "jscript";
}

}  // namespace velvane
