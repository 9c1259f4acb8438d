#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "navigation/EnvironmentExpander.h"

namespace velvane {

class IDialogs;
class IShell;

// Hands an address to a program outside the browser before any page is opened for it: a
// monitored download to the download manager, FTP addresses to the other browser or an FTP
// program, local and network folders to the desktop's file manager.
class ExternalHandOff {
  public:
    // Longest expanded path handed to the file manager.
    static constexpr std::size_t kMaxExpandedLength = 4096;

    ExternalHandOff(const AppSettings& settings, std::string programFolder, IShell& shell,
                    IDialogs& dialogs);

    // Filled by the download-manager hand-off: true when it took the address.
    std::function<bool(const std::string& address)> downloadManager;
    // Where environment variables come from (tests give their own).
    EnvironmentExpander::Lookup environment = EnvironmentExpander::environment();

    // True when the text was handled outside; the caller then opens nothing.
    bool take(const std::string& text);
    // The FTP part alone, the same for typed addresses and for a page's own navigations: true
    // when the address was an FTP address given to the other browser or the FTP program (a
    // failed start is reported to the user).
    bool takeFtp(const std::string& text);

    // A typed folder as the file manager is to see it: variables expanded, ".\" and "./"
    // turned into the program folder. Nothing when the expansion grows too long.
    std::optional<std::string> shellTarget(const std::string& text) const;
    // The address the desktop opens a folder by: a network path "\\host\share" becomes
    // "smb://host/share".
    static std::string desktopAddress(const std::string& folder);

    // The argument vector of the other browser for an address.
    std::vector<std::string> otherBrowserCommand(const std::string& address) const;
    // The argument vector and working folder of the FTP program (FtpOpenType 2).
    std::vector<std::string> ftpProgramCommand(const std::string& address) const;

  private:
    void ftpFailed();

    const AppSettings& settings_;
    std::string programFolder_;
    IShell& shell_;
    IDialogs& dialogs_;
};

}  // namespace velvane
