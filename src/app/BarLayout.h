#pragma once
#include <optional>
#include <vector>

namespace velvane {

class SettingsStore;

// One band of the main bar container: its identifier (a command number such as 32792 for the
// tab bar), its width and its style flags.
struct BandBarEntry {
    int id = 0;
    int size = 100;
    int style = 0;
    bool operator==(const BandBarEntry&) const = default;
};

// The bar layout kept in the main settings file: the band order of the main bar container
// (section BandBar) and the visibility of the tab-bar container's bands and of the status bar
// (section Bands).
struct BarLayout {
    std::vector<BandBarEntry> bands;  // stored order; may be empty
    std::vector<int> bandVisible;     // bandb<i>: 1 shown, 0 hidden
    int statusVisible = 1;

    // BandBar: band<i>, size<i>, style<i> from i = 0, up to the first band<i> that is 0 or
    // missing.
    static std::vector<BandBarEntry> readBandBar(const SettingsStore& store);
    // Replaces the section and ends the list with band<n> = 0.
    static bool writeBandBar(const SettingsStore& store, const std::vector<BandBarEntry>& bands);
    // The bands to create: the stored ones that exist, in stored order, then every built-in
    // band not listed, in built-in order (default width and style). Unknown and repeated
    // identifiers are dropped.
    static std::vector<BandBarEntry> creationOrder(const std::vector<BandBarEntry>& stored,
                                                   const std::vector<int>& builtInOrder);

    // Bands: bandb0 .. bandb<count-1> (default 1) and Status (default 1).
    static std::vector<int> readBandVisibility(const SettingsStore& store, int count);
    static int readStatusVisible(const SettingsStore& store);
    // Writes bandb<i> for every band; Status only when given (it is written only while the main
    // frame is visible).
    static bool writeBands(const SettingsStore& store, const std::vector<int>& visible,
                           std::optional<int> statusVisible);

    // Everything at once, for start-up and the exit sequence.
    static BarLayout read(const SettingsStore& store, int tabBarBandCount);
    bool write(const SettingsStore& store, bool mainFrameVisible) const;
};

}  // namespace velvane
