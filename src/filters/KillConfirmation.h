#pragma once
#include <string>

namespace velvane {

class CAdFilters;
class CCollectors;
struct AppPaths;
struct AppSettings;
struct PlatformServices;

// The kill confirmation and the filter event record the popup and dialog filters share.
class KillConfirmation {
  public:
    // Kinds of a filter event and the texts of their collector lines.
    enum Kind { Automatic = 0, UserList = 2, Dialog = 3 };

    KillConfirmation(PlatformServices& platform, const AppPaths& paths, AppSettings& settings,
                     CCollectors& collectors, CAdFilters& filters);

    // Whether to kill what address opened. Plays the filter sound when it is on and present.
    // Without the automatic flag it always kills; with it, it kills unasked when the address is
    // in the popup filter list, is "about:blank" or confirmations are off, and otherwise asks:
    // OK kills (and may add the edited address to the list), Cancel keeps. "Don't show the
    // dialog again" goes to NotConfirmPopupFilter, written at once.
    bool confirm(const std::string& address, bool automatic);

    // Counts one filtered item and adds its line to the output collector.
    void record(const std::string& address, Kind kind);

    // Resource/PopFilter.wav of the program folder.
    std::string soundFile() const;
    // Plays the sound without waiting for it; a missing file simply fails.
    void playSound();

  private:
    PlatformServices& platform_;
    const AppPaths& paths_;
    AppSettings& settings_;
    CCollectors& collectors_;
    CAdFilters& filters_;
};

}  // namespace velvane
