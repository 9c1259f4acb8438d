#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Download" option page: what new pages download and run (the six download-control boxes
// of `DefaultProperty`), full download control for local pages, script error reports and
// ActiveX downloads; the download manager (position kManagerChoice, types kMonitorTypes) is kept
// in its own file, which the options dialog's OK hands the two values to.
class DownOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogDownProp";
    enum Control {
        kHeading = 1000,
        kShowImages,
        kPlaySounds,
        kPlayVideos,
        kEnableScript,
        kEnableJava,
        kEnableActiveX,
        kDownAll,
        kSilent,
        kDisDownActivex,
        kDownloadsHeading,
        kDownloadFolder,
        kAskDownloadFolder,
        kManagerHeading,
        kEditManagers,
        kManagerNote,
        kManagerChoice,
        kMonitorTypes,
    };

    // The download managers of their own file: the names in order, the chosen position (0 none)
    // and the monitored types.
    struct Managers {
        std::vector<std::string> names;
        int chosen = 0;
        std::string monitoredTypes;
    };

    explicit DownOptionsPage(const AppSettings& settings);
    DownOptionsPage(const AppSettings& settings, const Managers& managers);

    // "Edit...": opens the download manager file in the desktop's text editor. Greyed while
    // empty.
    std::function<void()> editManagers;
    bool enabled(int id) const override;
    bool press(int id) override;
};

}  // namespace velvane
