#include "navigation/ExternalHandOff.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "navigation/AddressFunctions.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "tools/SelfHandlerCheck.h"

namespace velvane {
namespace {

using F = AddressFunctions;

// Many files have no extension here (README, Makefile): one that exists is a file all the same.
bool isExistingFile(const std::string& target) {
    std::string path = target;
    if (F::startsWith(path, "file://")) {
        path.erase(0, 7);
    } else if (!F::isPosixPath(path)) {
        return false;
    }
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ExternalHandOff::ExternalHandOff(const AppSettings& settings, std::string programFolder,
                                 IShell& shell, IDialogs& dialogs)
    : settings_(settings),
      programFolder_(std::move(programFolder)),
      shell_(shell),
      dialogs_(dialogs) {}

bool ExternalHandOff::take(const std::string& text) {
    if (text.empty()) return false;
    if (downloadManager && downloadManager(text)) return true;
    if (takeFtp(text)) return true;
    if (!settings_.openFolderOut) return false;

    const auto target = shellTarget(text);
    if (!target || !F::isLocalFolder(*target) || isExistingFile(*target)) return false;
    // A folder the file manager cannot show goes on to the page, which says what is wrong.
    return shell_.openWithDefault(desktopAddress(*target));
}

bool ExternalHandOff::takeFtp(const std::string& text) {
    if (settings_.ftpOpenType == 0) return false;
    if (!F::startsWith(text, "ftp://") && !F::startsWith(text, "ftp.")) return false;
    // A type this program does not know goes where the default sends it, never nowhere.
    if (settings_.ftpOpenType != 2) {
        const auto command = otherBrowserCommand(text);
        if (command.empty() || !shell_.spawn(command)) ftpFailed();
        return true;
    }
    if (settings_.ftpExePath.empty() ||
        !shell_.spawn(ftpProgramCommand(text), folderOf(settings_.ftpExePath)))
        ftpFailed();
    return true;
}

void ExternalHandOff::ftpFailed() {
    messageBox(dialogs_, ids::OpenFtpFailed, MessageBox::Ok | MessageBox::IconWarning);
}

std::vector<std::string> ExternalHandOff::otherBrowserCommand(const std::string& address) const {
    // Desktop programs need a scheme to know what an address is.
    const std::string argument = F::startsWith(address, "ftp.") ? "ftp://" + address : address;
    const auto isThisBrowser = [this](const std::string& program) {
        const std::string path =
            program.find('/') == std::string::npos ? shell_.findProgram(program) : program;
        return SelfHandlerCheck::isThisProgram(path);
    };
    std::string program = settings_.otherBrowser;
    if (program.empty()) {
        program = shell_.findProgram("x-www-browser");
        // The desktop's browser may be this one: then the opener decides, checked below.
        if (isThisBrowser(program)) program.clear();
    }
    if (program.empty()) program = "xdg-open";
    // Handing the address to ourselves would start one process after another: nothing starts.
    if (isThisBrowser(program) ||
        (program == "xdg-open" && SelfHandlerCheck::desktopOpensWithThisBrowser(argument)))
        return {};
    return {program, argument};
}

std::vector<std::string> ExternalHandOff::ftpProgramCommand(const std::string& address) const {
    std::string argument = address;
    if (F::startsWith(argument, "http://")) argument.erase(0, 7);
    if (!F::startsWith(argument, "ftp://")) argument = "ftp://" + argument;
    return {settings_.ftpExePath, argument};
}

std::optional<std::string> ExternalHandOff::shellTarget(const std::string& text) const {
    std::string target = text;
    if (F::startsWith(target, "%") || F::startsWith(target, "$") || target == "~" ||
        F::startsWith(target, "~/")) {
        auto expanded = EnvironmentExpander::expand(target, kMaxExpandedLength, environment);
        if (!expanded) return std::nullopt;
        target = std::move(*expanded);
    }
    if (F::startsWith(target, ".\\") || F::startsWith(target, "./")) {
        std::string rest = target.substr(2);
        std::replace(rest.begin(), rest.end(), '\\', '/');
        target = programFolder_ + rest;
    }
    return target;
}

std::string ExternalHandOff::desktopAddress(const std::string& folder) {
    if (!F::startsWith(folder, "\\\\")) return folder;
    // The desktop reaches network shares by their smb address.
    std::string share = folder.substr(2);
    std::replace(share.begin(), share.end(), '\\', '/');
    return "smb://" + share;
}

}  // namespace velvane
