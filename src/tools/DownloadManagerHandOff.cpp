/*
 * Reads the download managers listed in an ini file and passes claimed download addresses to the
 * chosen one. load fills the manager list and the choice; claims decides whether a navigation is
 * handed over; handOff either starts the manager's command with the address as a word of its own
 * or runs its script in a page; apply writes back a changed choice or type list. Positions are
 * 1-based, and 0 means no manager.
 */
#include "tools/DownloadManagerHandOff.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/IniFile.h"
#include "pagedata/PageScriptRunner.h"
#include "platform/Log.h"
#include "text/TextFunctions.h"
#include "tools/HandOffScript.h"
#include "tools/ShellWords.h"

namespace velvane {
namespace {

constexpr std::string_view kSection = "DownManager";

std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

DownloadManagerHandOff::DownloadManagerHandOff(PlatformServices& platform, std::string file,
                                               PageScriptRunner& runner)
    : platform_(platform), file_(std::move(file)), runner_(runner) {}

void DownloadManagerHandOff::load() {
    const IniFile ini(file_);
    managers_.clear();
    // Reading stops at the first empty name, so a gap ends the list: with only N1 and N3 present,
    // a single manager is loaded.
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        Manager manager;
        manager.name = ini.readString(kSection, "N" + number, "");
        if (manager.name.empty()) break;
        manager.script = ini.readString(kSection, "S" + number, "");
        manager.command = ini.readString(kSection, "C" + number, "");
        managers_.push_back(std::move(manager));
    }
    chosen_ = ini.readInt(kSection, "ManagerIndex", 0);
    // A chosen manager with nothing to run counts as none; the file stays as it is.
    if (!usable(chosen_)) chosen_ = 0;
    monitoredTypes_ = ini.readString(kSection, "MonitorFileType", ".ZIP;.RAR;.EXE");
}

bool DownloadManagerHandOff::usable(int position) const {
    if (position < 1 || position > static_cast<int>(managers_.size())) return false;
    const Manager& manager = managers_[static_cast<std::size_t>(position - 1)];
    return !manager.script.empty() || !manager.command.empty();
}

bool DownloadManagerHandOff::claims(const std::string& address) const {
    // While Ctrl is held, nothing is claimed and the navigation goes on in the browser.
    if (chosen_ == 0 || platform_.keys.control()) return false;
    return isMonitoredDownload(address, monitoredTypes_);
}

void DownloadManagerHandOff::handOff(const std::string& address, IPageEngine* page,
                                     const std::string& info) {
    if (!usable(chosen_)) return;
    // usable has checked that chosen_ lies in 1..size, so chosen_ - 1 is a valid index.
    const Manager& manager = managers_[static_cast<std::size_t>(chosen_ - 1)];
    if (manager.script.empty()) {
        // Never something a program would read as one of its options.
        if (address.empty() || address.front() == '-') return;
        auto words = splitShellWords(manager.command);
        if (!words || words->empty()) return;
        // The address and its text are words of their own: nothing in them is read as syntax.
        for (std::string& word : *words) {
            if (word == "%download_url") word = address;
            if (word == "%download_info") word = info;
        }
        // When the start fails, the status text names the program, the first word of the command.
        if (!platform_.shell.spawn(*words))
            platform_.frame.setStatusText(
                replaceAll(str(ids::DownloadManagerCommandFailed), "%1", words->front()));
        return;
    }
    // A script needs a page; with none given and none active, the hand-off is dropped.
    if (!page && activePage) page = activePage();
    if (!page) return;
    runner_.runIn(handOffScript(manager.script, address, info), page);
}

void DownloadManagerHandOff::apply(int position, const std::string& types) {
    const IniFile ini(file_);
    if (position != chosen_) {
        // An unusable position is stored as 0, the same as choosing none.
        chosen_ = usable(position) ? position : 0;
        ini.writeInt(kSection, "ManagerIndex", chosen_);
    }
    // Types are stored in upper case; a list that upper-cases to the current one writes nothing.
    const std::string upper = upperAscii(types);
    if (upper != monitoredTypes_) {
        monitoredTypes_ = upper;
        ini.writeString(kSection, "MonitorFileType", monitoredTypes_);
    }
}

bool DownloadManagerHandOff::edit() {
    return platform_.shell.openWithDefault(file_);
}

}  // namespace velvane
