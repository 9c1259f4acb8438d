/*
 * Reads a script file in binary and splits its text into a language name and the script code.
 * parse works on any text and keeps no state; load clears the held script first, then fills it
 * only when both the read and the parse succeed, so a failed load leaves nothing loaded.
 */
#include "filters/FlyingScript.h"

#include <fstream>

#include "text/TextFunctions.h"

namespace velvane {
namespace {

// A script file is small; anything far larger is not one.
constexpr std::streamsize kMaximumLength = 4 * 1024 * 1024;

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    // The buffer is one byte over the limit, and gcount then tells how many bytes the read really
    // got, so a short file shrinks the string to its own size.
    text.resize(static_cast<std::size_t>(kMaximumLength) + 1);
    in.read(text.data(), kMaximumLength + 1);
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Reaching the end of a short file sets eofbit and failbit but not badbit, so only a real read
    // error returns nothing here.
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace

std::optional<FlyingScript::Parsed> FlyingScript::parse(std::string_view text) {
    const auto open = text.find('<');
    const auto close = text.find('>');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    // The tag keeps its brackets: "<script language=JavaScript>" becomes "<script
    // language=javascript>", which holds "javascript". A tag naming no known language still yields
    // "vbscript".
    const std::string tag = lowerAscii(text.substr(open, close - open + 1));
    Parsed parsed;
    if (tag.find("javascript") != std::string::npos) {
        parsed.language = "javascript";
    } else if (tag.find("jscript") != std::string::npos) {
        parsed.language = "jscript";
    } else {
        parsed.language = "vbscript";
    }
    // The whole text is lowered so that the offsets still match the original, and the search
    // starts after the ">", so the opening tag itself never counts.
    const auto end = lowerAscii(text).find("</script>", close + 1);
    if (end == std::string::npos) return std::nullopt;
    // Example: for "<script>x</script>", close is 7 and end is 9, so the code is substr(8, 1),
    // which is "x".
    parsed.code = std::string(text.substr(close + 1, end - close - 1));
    return parsed;
}

FlyingScript::Load FlyingScript::load(const std::string& path) {
    clear();
    const auto text = readFile(path);
    if (!text || text->size() <= kMinimumLength) return Load::Missing;
    auto parsed = parse(*text);
    if (!parsed) return Load::ContentError;
    language_ = std::move(parsed->language);
    code_ = std::move(parsed->code);
    return Load::Loaded;
}

void FlyingScript::clear() {
    language_.clear();
    code_.clear();
}

}  // namespace velvane
