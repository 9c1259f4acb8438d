#include "engine/PostFormPage.h"

#include "engine/HeaderLines.h"

#include <algorithm>
#include <cctype>

namespace velvane {

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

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
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            std::size_t equals = pair.find('=');
            if (equals == std::string::npos)
                fields.emplace_back(percentDecoded(pair), std::string());
            else
                fields.emplace_back(percentDecoded(pair.substr(0, equals)),
                                    percentDecoded(pair.substr(equals + 1)));
        }
        start = end + 1;
    }
    return fields;
}

std::optional<std::string> PostFormPage::build(const std::string& action,
                                               const std::vector<std::uint8_t>& body,
                                               const std::string& headers) {
    std::string type = lowered(contentType(headers));
    std::string mediaType = trimmed(type.substr(0, type.find(';')));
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
    page +=
        "</form><script>addEventListener('load', function () { setTimeout(function () { "
        "document.forms[0].submit(); }, 0); });</script></body></html>";
    return page;
}

}  // namespace velvane
