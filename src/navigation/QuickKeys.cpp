/*
 * Reads and writes the quick key strings F2..F12 in AppSettings through a table of member pointers
 * indexed 0..10, and turns one key's string into a Plan of what pressing it does. Every settings
 * access goes through member(), which throws std::out_of_range for an index outside 0..10; keyName
 * does no such check.
 */
#include "navigation/QuickKeys.h"

#include <algorithm>
#include <stdexcept>

#include "navigation/AddressFunctions.h"
#include "text/TextFunctions.h"

namespace velvane {
namespace {

using Member = std::string AppSettings::*;

// The table's order fixes the index: entry i is the member for key F(i+2), the same numbering
// keyName produces.
constexpr std::array<Member, QuickKeys::kCount> kMembers = {
    &AppSettings::quickKeyF2,  &AppSettings::quickKeyF3,  &AppSettings::quickKeyF4,
    &AppSettings::quickKeyF5,  &AppSettings::quickKeyF6,  &AppSettings::quickKeyF7,
    &AppSettings::quickKeyF8,  &AppSettings::quickKeyF9,  &AppSettings::quickKeyF10,
    &AppSettings::quickKeyF11, &AppSettings::quickKeyF12,
};

Member member(int index) {
    if (index < 0 || index >= QuickKeys::kCount) throw std::out_of_range("quick key index");
    return kMembers[static_cast<std::size_t>(index)];
}

}  // namespace

std::string QuickKeys::keyName(int index) {
    return "F" + std::to_string(index + 2);
}

std::string& QuickKeys::string(AppSettings& settings, int index) {
    return settings.*member(index);
}

const std::string& QuickKeys::string(const AppSettings& settings, int index) {
    return settings.*member(index);
}

std::array<std::string, QuickKeys::kCount> QuickKeys::all(const AppSettings& settings) {
    std::array<std::string, kCount> keys;
    for (int i = 0; i < kCount; ++i) keys[static_cast<std::size_t>(i)] = string(settings, i);
    return keys;
}

QuickKeys::Plan QuickKeys::plan(const std::string& quickKey) {
    Plan plan;
    // Checked before the prefix test below, which this exact string would also match; the plan
    // stays Nothing with no addresses.
    if (quickKey == "javascript:") return plan;
    if (AddressFunctions::startsWith(quickKey, "javascript:") ||
        AddressFunctions::startsWith(quickKey, "vbscript:")) {
        plan.kind = Plan::Kind::Script;
        plan.addresses.push_back(quickKey);
        return plan;
    }
    plan.kind = Plan::Kind::OpenPages;
    // With no bar the whole string is one address, taken untrimmed.
    if (quickKey.find('|') == std::string::npos) {
        plan.addresses.push_back(quickKey);
        return plan;
    }
    std::size_t start = 0;
    // The bar position is clamped to the size so the piece after the last bar is read too; for "a
    // | b|" the pieces are "a", "b" and an empty one, which is dropped.
    while (start <= quickKey.size()) {
        const std::size_t bar = std::min(quickKey.find('|', start), quickKey.size());
        std::string piece = trimmed(quickKey.substr(start, bar - start));
        if (!piece.empty()) plan.addresses.push_back(std::move(piece));
        start = bar + 1;
    }
    return plan;
}

}  // namespace velvane
