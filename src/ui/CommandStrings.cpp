#include "ui/CommandStrings.h"

#include <vector>

#include "ui/CommandInfo.h"

namespace velvane {
namespace {

// The program's message table owns these ids, also where they double as commands.
constexpr int kMessageBlockFirst = 61184;
constexpr int kMessageBlockLast = 61377;

std::vector<BuiltinString> collect() {
    std::vector<BuiltinString> strings;
    for (const CommandInfo& info : commandCatalog()) {
        if (info.id >= kMessageBlockFirst && info.id <= kMessageBlockLast) continue;
        strings.push_back({info.id, info.text});
    }
    return strings;  // the catalog is sorted by id, so these are too
}

}  // namespace

std::span<const BuiltinString> commandStrings() {
    static const std::vector<BuiltinString> strings = collect();
    return strings;
}

const StringTable& builtinStrings() {
    static const StringTable table{messageStrings(), commandStrings()};
    return table;
}

}  // namespace velvane
