#pragma once

namespace velvane {

struct AppSettings;

// The four filter switches as the master filter switch sees them: popup 1, content 2,
// dialog 4, flying 8.
class FilterSwitches {
  public:
    static constexpr int kPopup = 1;
    static constexpr int kContent = 2;
    static constexpr int kDialog = 4;
    static constexpr int kFlying = 8;

    // The bits of the filters that are on now.
    static int current(const AppSettings& settings);
    static bool anyOn(const AppSettings& settings) { return current(settings) != 0; }
    // The master switch: with any filter on, EnableFilter remembers which and all go off;
    // with none on, those EnableFilter names go on.
    static void toggle(AppSettings& settings);
    // At exit: EnableFilter follows the switches while any is on. True when it changed.
    static bool remember(AppSettings& settings);

  private:
    static void set(AppSettings& settings, int bits);
};

}  // namespace velvane
