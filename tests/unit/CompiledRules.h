#pragma once
// Subscription rules compiled into an image, for the tests of what applies them.
#include <initializer_list>
#include <memory>
#include <string_view>

#include "filters/match/FilterCompiler.h"
#include "filters/match/FilterImage.h"
#include "filters/match/FilterLineParser.h"

namespace velvane {

inline constexpr std::string_view kTestSuffixes =
    "// a few rules of the public suffix list\ncom\norg\nuk\nco.uk\nck\n*.ck\n!www.ck\n";

// The network and element-hiding rules among lines; the others are left out.
inline std::shared_ptr<const FilterImage> compileRules(
    std::initializer_list<std::string_view> lines) {
    FilterCompiler compiler(kTestSuffixes);
    for (std::string_view line : lines) {
        ParsedFilterLine parsed = parseFilterLine(line);
        if (parsed.kind == ParsedFilterLine::Kind::Network) compiler.add(parsed.network);
        if (parsed.kind == ParsedFilterLine::Kind::Cosmetic) compiler.add(parsed.cosmetic);
    }
    return FilterImage::fromWords(compiler.compile());
}

}  // namespace velvane
