/*
 * Reads script answers through parseJson. Items that are not strings become empty strings instead
 * of being dropped, so positions in the array keep their pairing.
 */
#include "pagedata/JsonStrings.h"

#include "text/Json.h"

namespace velvane::json_strings {

std::optional<std::string> parseString(std::string_view json) {
    auto value = parseJson(json);
    if (!value || !value->isString()) return std::nullopt;
    return std::move(value->string);
}

std::optional<std::vector<std::string>> parseArray(std::string_view json) {
    auto value = parseJson(json);
    if (!value || !value->isArray()) return std::nullopt;
    std::vector<std::string> items;
    items.reserve(value->items.size());
    for (JsonValue& item : value->items)
        items.push_back(item.isString() ? std::move(item.string) : std::string());
    return items;
}

}  // namespace velvane::json_strings
