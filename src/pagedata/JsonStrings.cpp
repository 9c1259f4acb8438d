#include "pagedata/JsonStrings.h"

#include <cstdint>

#include "app/language/Utf8Text.h"

namespace velvane::json_strings {
namespace {

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    bool take(char c) {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool atEnd() {
        skipBlanks();
        return at_ == text_.size();
    }
    bool peek(char c) {
        skipBlanks();
        return at_ < text_.size() && text_[at_] == c;
    }

    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return std::nullopt;
            const char escaped = text_[at_++];
            switch (escaped) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    std::uint32_t code = 0;
                    if (!hex4(code)) return std::nullopt;
                    if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
                        const std::size_t back = at_;
                        at_ += 2;
                        std::uint32_t low = 0;
                        if (hex4(low) && low >= 0xDC00 && low < 0xE000) {
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            at_ = back;
                        }
                    }
                    // A lone surrogate has no UTF-8 form.
                    if (code >= 0xD800 && code < 0xE000) code = 0xFFFD;
                    appendCodePoint(out, code);
                    break;
                }
                default:
                    out += escaped;  // \" \\ \/
            }
        }
        return std::nullopt;
    }

    // Skips a value that is not a string (numbers, null, true, false).
    bool skipScalar() {
        skipBlanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != ']') ++at_;
        return at_ > start;
    }

  private:
    bool hex4(std::uint32_t& value) {
        if (at_ + 4 > text_.size()) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<std::string> parseString(std::string_view json) {
    Reader reader(json);
    auto value = reader.string();
    if (!value || !reader.atEnd()) return std::nullopt;
    return value;
}

std::optional<std::vector<std::string>> parseArray(std::string_view json) {
    Reader reader(json);
    if (!reader.take('[')) return std::nullopt;
    std::vector<std::string> items;
    if (reader.take(']')) return reader.atEnd() ? std::optional(items) : std::nullopt;
    while (true) {
        if (reader.peek('"')) {
            auto value = reader.string();
            if (!value) return std::nullopt;
            items.push_back(std::move(*value));
        } else {
            if (!reader.skipScalar()) return std::nullopt;
            items.emplace_back();
        }
        if (reader.take(',')) continue;
        if (reader.take(']')) break;
        return std::nullopt;
    }
    if (!reader.atEnd()) return std::nullopt;
    return items;
}

}  // namespace velvane::json_strings
