#pragma once
#include <optional>
#include <string>

namespace velvane {

// A script text as the collectors and plug-ins keep it: an opening tag that names the language,
// the code, and a closing script tag, e.g. <script language="JavaScript"> ... </script>.
struct PageScript {
    std::string language;  // "javascript", "jscript" or "vbscript"
    std::string code;

    // The first "<" and the first ">" (in that order) enclose the tag; the tag in lower case names
    // the language ("javascript", else "jscript", else "vbscript"); the code runs from after the
    // first ">" up to the first "</script>" in any letter case and is not empty. Nothing when the
    // text breaks a rule.
    static std::optional<PageScript> parse(const std::string& text);

    // Whether the page engine runs code of this language (it has no VBScript).
    static bool runnable(const std::string& language);
};

}  // namespace velvane
