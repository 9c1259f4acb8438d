#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velvane {

struct JsonMember;

// A JSON value as page scripts hand it back. Numbers are doubles, strings UTF-8.
struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> items;     // Array
    std::vector<JsonMember> members;  // Object, in document order

    bool isArray() const { return type == Type::Array; }
    bool isString() const { return type == Type::String; }
    bool isNumber() const { return type == Type::Number; }
    // The first member named key, nullptr when there is none or this is not an object.
    const JsonValue* member(std::string_view key) const;
    // The number as an int, clamped to the int range; fallback when this is not a number.
    int intValue(int fallback) const;
};

// A named struct rather than a pair: a pair of the value inside the value itself does not
// compile with every compiler and standard library.
struct JsonMember {
    std::string name;
    JsonValue value;
};

// Parses one JSON document (blanks around it allowed). Nothing when it is not well-formed or
// nests deeper than maxDepth; a lone UTF-16 surrogate in an escape becomes U+FFFD.
std::optional<JsonValue> parseJson(std::string_view text, std::size_t maxDepth = 64);

// text as a quoted JSON string. Control characters are escaped; text must be UTF-8.
std::string jsonQuoted(std::string_view text);

}  // namespace velvane
