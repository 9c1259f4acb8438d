/*
 * Builds the text of a download hand-off script and decides which addresses it applies to.
 * escapedForScriptString turns a value into text that can sit inside a quoted script string.
 * handOffScript escapes the address and the info once each and splices them in at every
 * placeholder. isMonitoredDownload matches an address's extension against the monitored-type list.
 */
#include "tools/HandOffScript.h"

#include "text/TextFunctions.h"

namespace velvane {

std::string escapedForScriptString(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    // Walks byte by byte, so multibyte UTF-8 passes through unchanged except for the two
    // line-separator sequences caught below.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\'':
                out += "\\'";
                break;
            case '`':
                out += "\\`";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '<':
                out += "\\x3C";
                break;
            case '>':
                out += "\\x3E";
                break;
            default:
                // U+2028 and U+2029 end a line inside older script strings.
                if (value.substr(i, 3) == "\xE2\x80\xA8" || value.substr(i, 3) == "\xE2\x80\xA9") {
                    out += value[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
                    i += 2;
                } else if (static_cast<unsigned char>(c) < 0x20) {
                    // Any other byte below 0x20 becomes a two-digit hex escape, so a tab becomes
                    // \x09.
                    static const char* hex = "0123456789ABCDEF";
                    out += "\\x";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string handOffScript(std::string_view stored, std::string_view url, std::string_view info) {
    // Each two-character backslash-n in the stored text becomes a CR LF pair before any
    // placeholder is looked for.
    std::string script = replaceAll(std::string(stored), "\\n", "\r\n");
    // Both values are escaped before either goes in, so a value holding the other placeholder
    // is never replaced a second time.
    const std::string safeUrl = escapedForScriptString(url);
    const std::string safeInfo = escapedForScriptString(info);
    std::string out;
    std::size_t at = 0;
    // Each pass copies the text up to whichever placeholder comes first and skips it: 13
    // characters for "%download_url", 14 for "%download_info". The search resumes after it, so
    // inserted text is never searched.
    for (;;) {
        const auto urlAt = script.find("%download_url", at);
        const auto infoAt = script.find("%download_info", at);
        const auto next = std::min(urlAt, infoAt);
        if (next == std::string::npos) break;
        out.append(script, at, next - at);
        if (next == urlAt) {
            out += safeUrl;
            at = next + 13;
        } else {
            out += safeInfo;
            at = next + 14;
        }
    }
    out.append(script, at);
    return out;
}

bool isMonitoredDownload(std::string_view address, std::string_view monitoredTypes) {
    const auto dot = address.rfind('.');
    if (dot == std::string_view::npos) return false;
    // The extension keeps the dot and everything after the last dot, so "a/b.zip" gives ".ZIP",
    // which matches in ".ZIP;.RAR" because ';' follows it; a query after the extension stays part
    // of it.
    std::string extension(address.substr(dot));
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto found = monitoredTypes.find(extension);
    if (found == std::string_view::npos) return false;
    const std::size_t end = found + extension.size();
    return end == monitoredTypes.size() || monitoredTypes[end] == ' ' || monitoredTypes[end] == ';';
}

}  // namespace velvane
