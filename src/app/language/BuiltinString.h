#pragma once
// One entry of the built-in English string table. Language files replace texts by these ids.
namespace velvane {

struct BuiltinString {
    int id;
    const char* text;
};

}  // namespace velvane
