// Any collector or plug-in script text parses without a crash; a parsed script has code and one
// of the known languages.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pagedata/PageScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto script = velvane::PageScript::parse(text);
    if (!script) return 0;
    if (script->code.empty()) std::abort();
    if (script->language != "javascript" && script->language != "jscript" &&
        script->language != "vbscript")
        std::abort();
    if (text.find(script->code) == std::string::npos) std::abort();
    (void)velvane::PageScript::runnable(script->language);
    return 0;
}
