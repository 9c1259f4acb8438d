/*
 * Reads and writes the bar layout in the settings store. Section BandBar holds numbered band, size
 * and style keys ended by a zero id; section Bands holds numbered visibility flags plus Status.
 * read gathers all three and write saves both sections. creationOrder merges a stored order with
 * the built-in bands. Exceptions from the store are logged and turned into false.
 */
#include "app/BarLayout.h"

#include <algorithm>
#include <string>

#include "app/settings/SettingsStore.h"
#include "platform/Guard.h"

namespace velvane {
namespace {

constexpr const char* kBandBar = "BandBar";
constexpr const char* kBands = "Bands";

// For example, numbered("band", 2) gives "band2".
std::string numbered(const char* prefix, std::size_t index) {
    return prefix + std::to_string(index);
}

}  // namespace

std::vector<BandBarEntry> BarLayout::readBandBar(const SettingsStore& store) {
    std::vector<BandBarEntry> bands;
    for (std::size_t i = 0;; ++i) {
        const int id = store.readInt(kBandBar, numbered("band", i), 0);
        // A zero or missing id ends the list, so nothing after a gap is read. With band0=5,
        // band1=0 and band2=7, only band 5 is returned.
        if (id == 0) break;
        bands.push_back({id, store.readInt(kBandBar, numbered("size", i), 100),
                         store.readInt(kBandBar, numbered("style", i), 0)});
    }
    return bands;
}

bool BarLayout::writeBandBar(const SettingsStore& store, const std::vector<BandBarEntry>& bands) {
    std::vector<IniEntry> entries;
    // Three keys per band plus the terminating band<n>.
    entries.reserve(bands.size() * 3 + 1);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        entries.push_back({numbered("band", i), std::to_string(bands[i].id)});
        entries.push_back({numbered("size", i), std::to_string(bands[i].size)});
        entries.push_back({numbered("style", i), std::to_string(bands[i].style)});
    }
    // The list ends with an explicit zero, so two bands write band2=0 and readBandBar stops there.
    entries.push_back({numbered("band", bands.size()), "0"});
    try {
        return store.file().replaceSection(kBandBar, entries);
    } catch (...) {
        Log::warning("BarLayout::writeBandBar", currentFailure());
        return false;
    }
}

std::vector<BandBarEntry> BarLayout::creationOrder(const std::vector<BandBarEntry>& stored,
                                                   const std::vector<int>& builtInOrder) {
    std::vector<BandBarEntry> order;
    // listed searches the result built so far, which drops repeated ids. With stored 5, 5, 9 and
    // built-in 9, 5, 3, the order is 5 and 9 as stored, then 3 with width 100 and style 0.
    auto listed = [&order](int id) {
        return std::any_of(order.begin(), order.end(),
                           [id](const BandBarEntry& band) { return band.id == id; });
    };
    // Stored ids that are not built in are skipped, so a band that no longer exists is never
    // created.
    auto isBuiltIn = [&builtInOrder](int id) {
        return std::find(builtInOrder.begin(), builtInOrder.end(), id) != builtInOrder.end();
    };
    for (const BandBarEntry& band : stored)
        if (isBuiltIn(band.id) && !listed(band.id)) order.push_back(band);
    for (int id : builtInOrder)
        if (!listed(id)) order.push_back({id, 100, 0});
    return order;
}

std::vector<int> BarLayout::readBandVisibility(const SettingsStore& store, int count) {
    std::vector<int> visible;
    // A count of zero or less gives an empty list. A missing key reads as 1, shown.
    for (int i = 0; i < count; ++i)
        visible.push_back(store.readInt(kBands, numbered("bandb", static_cast<std::size_t>(i)), 1));
    return visible;
}

int BarLayout::readStatusVisible(const SettingsStore& store) {
    return store.readInt(kBands, "Status", 1);
}

bool BarLayout::writeBands(const SettingsStore& store, const std::vector<int>& visible,
                           std::optional<int> statusVisible) {
    try {
        // All the flags and Status are set inside one edit of the document; the result of each
        // single set is not checked.
        return store.file().edit([&](IniDocument& document) {
            for (std::size_t i = 0; i < visible.size(); ++i)
                document.set(kBands, numbered("bandb", i), std::to_string(visible[i]));
            if (statusVisible) document.set(kBands, "Status", std::to_string(*statusVisible));
        });
    } catch (...) {
        Log::warning("BarLayout::writeBands", currentFailure());
        return false;
    }
}

BarLayout BarLayout::read(const SettingsStore& store, int tabBarBandCount) {
    BarLayout layout;
    layout.bands = readBandBar(store);
    layout.bandVisible = readBandVisibility(store, tabBarBandCount);
    layout.statusVisible = readStatusVisible(store);
    return layout;
}

bool BarLayout::write(const SettingsStore& store, bool mainFrameVisible) const {
    // Status is passed only while the main frame is visible; otherwise it is left out of the
    // write.
    const bool bandsWritten = writeBands(
        store, bandVisible, mainFrameVisible ? std::optional(statusVisible) : std::nullopt);
    // writeBandBar is the left operand, so it runs even when writeBands failed; the result is true
    // only when both succeed.
    return writeBandBar(store, bands) && bandsWritten;
}

}  // namespace velvane
