#pragma once
#include "ui/options/FieldOptionsPage.h"

namespace velvane {

// The "Address" option page: where typed addresses, the home page and new pages open, the
// Ctrl/Shift+Enter completions, FTP addresses and the character set of keyword searches.
class AddressOptionsPage : public FieldOptionsPage {
  public:
    static constexpr const char* kSection = "DialogAddressProp";
    enum Control {
        kAddressInNewWindow = 1000,
        kActiveNewAddress,
        kHomeInNewWindow,
        kActiveFileNew,
        kOpenFolderOut,
        kCompletionHeading,
        kCtrlEnterPrefix,
        kCtrlEnterSuffix,
        kShiftEnterPrefix,
        kShiftEnterSuffix,
        kCtrlShiftEnterPrefix,
        kCtrlShiftEnterSuffix,
        kFtpOpenType,
        kFtpExePath,
        kSystemCodePage,
        kOtherBrowser,
    };

    explicit AddressOptionsPage(const AppSettings& settings);
};

}  // namespace velvane
