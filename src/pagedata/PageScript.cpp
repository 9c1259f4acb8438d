#include "pagedata/PageScript.h"

#include <algorithm>
#include <cctype>

namespace velvane {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<PageScript> PageScript::parse(const std::string& text) {
    const auto open = text.find('<');
    const auto close = text.find('>');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;

    const std::string tag = lower(text.substr(open, close - open + 1));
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

    const auto end = lower(text).find("</script>", close + 1);
    if (end == std::string::npos || end == close + 1) return std::nullopt;
    script.code = text.substr(close + 1, end - close - 1);
    return script;
}

bool PageScript::runnable(const std::string& language) {
    const std::string name = lower(language);
    return name == "javascript" || name == "jscript";
}

}  // namespace velvane
