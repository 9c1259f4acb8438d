#pragma once
#include <functional>

#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Download" option page: what new pages download and run (the six download-control boxes
// of `DefaultProperty`), full download control for local pages, script error reports and
// ActiveX downloads.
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
    };

    explicit DownOptionsPage(const AppSettings& settings);

    // "Edit...": opens the download manager file in the desktop's text editor. Greyed while
    // empty.
    std::function<void()> editManagers;
    bool enabled(int id) const override;
    bool press(int id) override;
};

}  // namespace velvane
