/*
 * Reads and writes the main tool bar's button order as catalogue indexes in an INI section.
 * resolve takes a lookup function, so its rules run without a settings file; read feeds it from
 * the store. shown cuts a resolved list at its end marker, and write stores a list in the same key
 * form.
 */
#include "ui/ToolBarOrder.h"

#include <string>

#include "app/settings/IniFile.h"
#include "app/settings/SettingsStore.h"
#include "platform/Guard.h"
#include "ui/ToolBarCatalogue.h"

namespace velvane {
namespace {

constexpr const char* kSection = "ToolBar";
// The readInt default that tells a missing key apart; a stored -5 therefore reads as missing.
constexpr int kMissing = -5;

}  // namespace

std::vector<int> ToolBarOrder::resolve(const std::function<std::optional<int>(int key)>& valueOf) {
    std::vector<int> order;
    for (int i = 0; i < ToolBarCatalogue::kCount; ++i) {
        const std::optional<int> value = valueOf(i);
        // Example: B0 = 5, B1 missing, B2 = 99 gives 5, 1, 1; negative values pass unchanged.
        const int index = !value                              ? i
                          : *value < ToolBarCatalogue::kCount ? *value
                                                              : ToolBarCatalogue::kSeparator;
        order.push_back(index);
        // Only -1 stops reading; a value such as -3 is kept and reading goes on, though shown
        // stops there.
        if (index == -1) break;
    }
    return order;
}

std::vector<int> ToolBarOrder::read(const SettingsStore& store) {
    return resolve([&store](int i) -> std::optional<int> {
        const int value = store.readInt(kSection, "B" + std::to_string(i), kMissing);
        if (value == kMissing) return std::nullopt;
        return value;
    });
}

std::vector<int> ToolBarOrder::shown(const std::vector<int>& resolved) {
    std::vector<int> buttons;
    for (int index : resolved) {
        if (index < 0) break;
        buttons.push_back(index);
    }
    return buttons;
}

bool ToolBarOrder::write(const SettingsStore& store, const std::vector<int>& buttons) {
    std::vector<IniEntry> entries;
    for (std::size_t k = 0; k < buttons.size(); ++k)
        entries.push_back({"B" + std::to_string(k), std::to_string(buttons[k])});
    // Three buttons give B0..B2 and B3 = -1; an empty list writes only B0 = -1.
    entries.push_back({"B" + std::to_string(buttons.size()), "-1"});
    // A thrown failure is logged and reported as false.
    try {
        return store.file().replaceSection(kSection, entries);
    } catch (...) {
        Log::warning("ToolBarOrder::write", currentFailure());
        return false;
    }
}

}  // namespace velvane
