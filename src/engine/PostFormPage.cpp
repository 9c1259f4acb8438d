/*
 * Builds the self-submitting form page for a POST: the header's media type is checked, the
 * url-encoded body is split and decoded into fields, and each field becomes a hidden input of a
 * form whose action is the escaped ASCII address; a script submits the form after the page's load
 * event.
 */
#include "engine/PostFormPage.h"

#include "engine/HeaderLines.h"
#include "text/TextFunctions.h"

#include <algorithm>

namespace velvane {

namespace {

// Text for a double-quoted attribute. Line breaks go as character references because the page
// parser would otherwise fold CR LF into LF.
std::string attributeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\n':
                out += "&#10;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The page is read in a single-byte encoding, so an address must reach it as plain ASCII: bytes
// above 127 (UTF-8 of a path or query) and blanks are percent-encoded first.
std::string asciiAddress(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        // Control bytes, the space (0x20), DEL and every byte above it become %XX: a space turns
        // into %20, byte 0xC3 into %C3.
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

std::string PostFormPage::contentType(const std::string& headers) {
    return HeaderLines::value(headers, "Content-Type");
}

std::vector<std::pair<std::string, std::string>> PostFormPage::decodeFields(
    const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    // Looping while start is at most the size lets a body ending in '&' produce one more empty
    // pair, which is skipped; an empty body yields no fields.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            std::size_t equals = pair.find('=');
            // A pair without '=' is a name with an empty value: "a&b=2" gives (a, "") and (b,
            // "2").
            if (equals == std::string::npos)
                fields.emplace_back(percentDecoded(pair, PlusSign::AsSpace), std::string());
            else
                fields.emplace_back(percentDecoded(pair.substr(0, equals), PlusSign::AsSpace),
                                    percentDecoded(pair.substr(equals + 1), PlusSign::AsSpace));
        }
        start = end + 1;
    }
    return fields;
}

std::optional<std::string> PostFormPage::build(const std::string& action,
                                               const std::vector<std::uint8_t>& body,
                                               const std::string& headers) {
    std::string type = lowerAscii(contentType(headers));
    // Parameters after ';' are dropped, so "Application/X-WWW-Form-Urlencoded; charset=utf-8"
    // passes; an absent header leaves an empty type, which is accepted as well.
    std::string mediaType = trimmed(type.substr(0, type.find(';')), kLineBlanks);
    if (!mediaType.empty() && mediaType != "application/x-www-form-urlencoded") return std::nullopt;

    std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"" + std::string(kEncoding) +
        "\"></head><body><form method=\"post\" enctype=\"application/x-www-form-urlencoded\" "
        "accept-charset=\"" +
        std::string(kEncoding) + "\" action=\"" + attributeText(asciiAddress(action)) + "\">";
    for (const auto& [name, value] : decodeFields(std::string(body.begin(), body.end()))) {
        page += "<input type=\"hidden\" name=\"" + attributeText(name) + "\" value=\"" +
                attributeText(value) + "\">";
    }
    // The submission waits for the load event and is deferred again by a zero-delay timeout, so it
    // is not made during the form page's own load.
    page +=
        "</form><script>addEventListener('load', function () { setTimeout(function () { "
        "document.forms[0].submit(); }, 0); });</script></body></html>";
    return page;
}

}  // namespace velvane
