#pragma once
#include <array>
#include <string_view>
#include <vector>

namespace velvane {

struct AppSettings;

// The browsing traces that can be cleaned, in the order every combined cleaning runs them.
enum class CleanKind { Cache, Cookies, FormData, History, TypedAddress, TypedSearch, UndoClose };

struct CleanKindInfo {
    CleanKind kind;
    int command;                // the single command that cleans it
    int bit;                    // its bit in CleanAllMode
    std::string_view closeKey;  // its switch in section CloseMode
    int AppSettings::*closeSetting;
};

// The seven kinds in their cleaning order.
const std::array<CleanKindInfo, 7>& cleanKinds();
const CleanKindInfo& cleanKindInfo(CleanKind kind);

// The kinds whose bits are set, in cleaning order.
std::vector<CleanKind> kindsOfMask(int mask);
// The kinds whose close-time switch is on, in cleaning order.
std::vector<CleanKind> closeTimeKinds(const AppSettings& settings);

}  // namespace velvane
