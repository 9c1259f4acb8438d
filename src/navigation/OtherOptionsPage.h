#pragma once
#include <functional>
#include <string>

#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Other" option page: the home page address and its lock, the unsafe-address question,
// target frame reuse, the clipboard on blank pages, image reloading and page status texts.
class OtherOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogOtherProp";
    static constexpr std::size_t kMaxAddress = 2047;
    enum Control {
        kHomePage = 1000,
        kLockHomepage,
        kConfirmUnsafePage,
        kUseTargetFrameName,
        kBlankMonitorClip,
        kReloadUnShownImage,
        kDisScrollText,
        kDefaultBrowser = 1327,
    };

    OtherOptionsPage(const AppSettings& settings, std::string homePage);

    const std::string& homePage() const { return text(kHomePage); }
    bool homePageChanged() const { return homePage() != initialHomePage_; }

    // "Set VelvaneBrowser as Default Browser...": asks, then makes this browser the desktop's
    // default or gives the default back. Greyed while empty.
    std::function<void()> defaultBrowser;
    bool enabled(int id) const override;
    bool press(int id) override;

  private:
    std::string initialHomePage_;
};

}  // namespace velvane
