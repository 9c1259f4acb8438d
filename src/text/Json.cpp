/*
 * Parses JSON text into JsonValue trees with a recursive-descent Parser that moves one cursor,
 * at_, through a string_view, and quotes strings back into JSON. parseValue dispatches on the
 * first character to the object, array, string, literal and number readers. Objects and arrays
 * call parseValue again with depth + 1, so the depth limit bounds the recursion. Any failure
 * returns false all the way up, and document turns that, or trailing non-blank text, into no
 * value.
 */
#include "text/Json.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "text/CodePoint.h"

namespace velvane {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Parser {
  public:
    // The parser keeps a view of the text, so the text must outlive it. at_ is never reset, so
    // document works once per parser.
    Parser(std::string_view text, std::size_t maxDepth) : text_(text), maxDepth_(maxDepth) {}

    std::optional<JsonValue> document() {
        JsonValue value;
        if (!parseValue(value, 0)) return std::nullopt;
        skipBlanks();
        // Anything but blanks after the value, as in '1 2', rejects the whole document.
        if (at_ != text_.size()) return std::nullopt;
        return value;
    }

  private:
    void skipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\r' || text_[at_] == '\n'))
            ++at_;
    }

    bool literal(std::string_view word) {
        // substr clamps at the end of the text, so a cut-off word like 'tru' compares unequal
        // instead of reading past the end.
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    bool parseValue(JsonValue& value, std::size_t depth) {
        // The top value has depth 0 and each array item or object member adds one, so with
        // maxDepth 64 a value nested 65 levels deep fails.
        if (depth > maxDepth_) return false;
        skipBlanks();
        if (at_ >= text_.size()) return false;
        switch (text_[at_]) {
            case '{':
                return parseObject(value, depth);
            case '[':
                return parseArray(value, depth);
            case '"':
                value.type = JsonValue::Type::String;
                return parseString(value.string);
            case 't':
                value.type = JsonValue::Type::Bool;
                // The flag is set before the word is checked; a mismatch fails the whole parse, so
                // that value is never returned.
                value.boolean = true;
                return literal("true");
            case 'f':
                value.type = JsonValue::Type::Bool;
                return literal("false");
            case 'n':
                value.type = JsonValue::Type::Null;
                return literal("null");
            default:
                // Every other first character is tried as a number, which also rejects stray bytes
                // such as ']' after a comma.
                return parseNumber(value);
        }
    }

    bool parseNumber(JsonValue& value) {
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        const std::size_t digits = at_;
        // The scan takes any run of digits, dots, exponent letters and signs; strtod then decides
        // what is valid.
        while (at_ < text_.size() &&
               ((text_[at_] >= '0' && text_[at_] <= '9') || text_[at_] == '.' ||
                text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' || text_[at_] == '-'))
            ++at_;
        if (at_ == digits) return false;
        const std::string number(text_.substr(start, at_ - start));
        char* end = nullptr;
        value.type = JsonValue::Type::Number;
        value.number = std::strtod(number.c_str(), &end);
        // The number is valid only when strtod used every scanned character: '1.5e3' gives 1500,
        // while '1-2' stops after '1' and fails.
        return end == number.c_str() + number.size();
    }

    bool readHex4(std::uint32_t& code) {
        // Fewer than four characters left fails without moving at_.
        if (at_ + 4 > text_.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(text_[at_ + static_cast<std::size_t>(i)]);
            if (digit < 0) return false;
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        at_ += 4;
        return true;
    }

    bool parseString(std::string& out) {
        ++at_;  // the opening quote
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            // Raw bytes below 0x20 are refused inside strings, while bytes of 0x80 and above are
            // copied as they are, so UTF-8 passes through.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return false;
            const char escape = text_[at_++];
            switch (escape) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t code = 0;
                    if (!readHex4(code)) return false;
                    if (code >= 0xD800 && code < 0xDC00) {
                        std::uint32_t low = 0;
                        const std::size_t mark = at_;
                        if (text_.substr(at_, 2) == "\\u" && (at_ += 2, readHex4(low)) &&
                            low >= 0xDC00 && low < 0xE000) {
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            // Without a matching low half, the cursor goes back so whatever
                            // followed is parsed normally, and the high half becomes U+FFFD.
                            at_ = mark;
                            code = 0xFFFD;
                        }
                    } else if (code >= 0xDC00 && code < 0xE000) {
                        // A low surrogate without a high one before it also becomes U+FFFD.
                        code = 0xFFFD;
                    }
                    appendCodePoint(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    bool parseArray(JsonValue& value, std::size_t depth) {
        value.type = JsonValue::Type::Array;
        ++at_;
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return true;
        }
        while (true) {
            // The slot is added before parsing, so the item is built in place inside the array.
            value.items.emplace_back();
            if (!parseValue(value.items.back(), depth + 1)) return false;
            skipBlanks();
            if (at_ >= text_.size()) return false;
            const char c = text_[at_++];
            if (c == ']') return true;
            // A trailing comma, as in [1,], fails because parseValue then meets ']'.
            if (c != ',') return false;
        }
    }

    bool parseObject(JsonValue& value, std::size_t depth) {
        value.type = JsonValue::Type::Object;
        ++at_;
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            return true;
        }
        while (true) {
            skipBlanks();
            // Keys must be strings, and this skipBlanks also covers the blanks after each comma.
            if (at_ >= text_.size() || text_[at_] != '"') return false;
            std::string key;
            if (!parseString(key)) return false;
            skipBlanks();
            if (at_ >= text_.size() || text_[at_++] != ':') return false;
            // Duplicate keys are all kept in document order, and member returns the first of them.
            value.members.push_back({std::move(key), JsonValue{}});
            if (!parseValue(value.members.back().value, depth + 1)) return false;
            skipBlanks();
            if (at_ >= text_.size()) return false;
            const char c = text_[at_++];
            if (c == '}') return true;
            if (c != ',') return false;
        }
    }

    std::string_view text_;
    std::size_t maxDepth_;
    std::size_t at_ = 0;
};

}  // namespace

const JsonValue* JsonValue::member(std::string_view key) const {
    if (type != Type::Object) return nullptr;
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

int JsonValue::intValue(int fallback) const {
    if (type != Type::Number || std::isnan(number)) return fallback;
    if (number <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (number >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(number);
}

std::optional<JsonValue> parseJson(std::string_view text, std::size_t maxDepth) {
    // Each call builds its own parser, with its own cursor starting at 0.
    return Parser(text, maxDepth).document();
}

std::string jsonQuoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The reservation covers the two quotes plus unchanged bytes; escapes only make the string
    // grow past it.
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            // Bytes of 0x80 and above, and '/', pass through unchanged.
            out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace velvane
