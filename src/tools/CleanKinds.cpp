/*
 * Holds one table row per cleanable kind, linking it to its menu command, its bit in a combined
 * mask, its close-time key and the AppSettings member that switches it on at close. Every function
 * below walks or indexes this table, so its rows must stay in CleanKind order.
 */
#include "tools/CleanKinds.h"

#include "app/settings/AppSettings.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

using S = AppSettings;

const std::array<CleanKindInfo, 7> kKinds = {{
    {CleanKind::Cache, cmd::CleanCache, 4, "CloseCleanCache", &S::closeCleanCache},
    {CleanKind::Cookies, cmd::CleanCookies, 1, "CloseCleanCookies", &S::closeCleanCookies},
    {CleanKind::FormData, cmd::CleanFormData, 8, "CloseCleanFormData", &S::closeCleanFormData},
    {CleanKind::History, cmd::CleanHistory, 2, "CloseCleanHistory", &S::closeCleanHistory},
    {CleanKind::TypedAddress, cmd::CleanTypedAddress, 16, "CloseCleanTypedAddress",
     &S::closeCleanTypedAddress},
    {CleanKind::TypedSearch, cmd::CleanTypedSearch, 32, "CloseCleanTypedSearch",
     &S::closeCleanTypedSearch},
    {CleanKind::UndoClose, cmd::CleanUndoClose, 64, "CloseCleanUndoClose", &S::closeCleanUndoClose},
}};

}  // namespace

const std::array<CleanKindInfo, 7>& cleanKinds() {
    return kKinds;
}

const CleanKindInfo& cleanKindInfo(CleanKind kind) {
    // Indexes by the enum's value, which finds the right row only while kKinds lists its rows in
    // CleanKind order.
    return kKinds[static_cast<std::size_t>(kind)];
}

std::vector<CleanKind> kindsOfMask(int mask) {
    std::vector<CleanKind> kinds;
    for (const CleanKindInfo& info : kKinds)
        if (mask & info.bit) kinds.push_back(info.kind);
    return kinds;
}

std::vector<CleanKind> closeTimeKinds(const AppSettings& settings) {
    std::vector<CleanKind> kinds;
    for (const CleanKindInfo& info : kKinds)
        if (settings.*info.closeSetting != 0) kinds.push_back(info.kind);
    return kinds;
}

}  // namespace velvane
