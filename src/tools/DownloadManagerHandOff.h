#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformServices.h"

namespace velvane {

class PageScriptRunner;

// Hand-off of monitored downloads to the chosen download manager of DownManager.ini: each
// manager has a name (N1, N2, ...) and either a page script (S1, ...) that drives it from inside
// a page, or a command line (C1, ...) started by argument vector with the address as its own
// argument.
class DownloadManagerHandOff {
  public:
    struct Manager {
        std::string name;
        std::string script;
        std::string command;
    };

    DownloadManagerHandOff(PlatformServices& platform, std::string file, PageScriptRunner& runner);

    // The active page, or none.
    std::function<IPageEngine*()> activePage;

    // Reads the managers, the chosen one and the monitored types.
    void load();
    const std::vector<Manager>& managers() const { return managers_; }
    int chosen() const { return chosen_; }
    const std::string& monitoredTypes() const { return monitoredTypes_; }
    const std::string& file() const { return file_; }

    // Whether a navigation to address goes to the manager: one is chosen, Ctrl is not held and
    // the address ends in a monitored type.
    bool claims(const std::string& address) const;
    // Hands the address over; page: where a script runs (none: the active page).
    void handOff(const std::string& address, IPageEngine* page, const std::string& info = {});
    // The option page's apply: a new choice and new types, written at once when they changed.
    void apply(int position, const std::string& types);
    // "Edit...": the file in the desktop's text editor.
    bool edit();

  private:
    bool usable(int position) const;

    PlatformServices& platform_;
    std::string file_;
    PageScriptRunner& runner_;
    std::vector<Manager> managers_;
    int chosen_ = 0;
    std::string monitoredTypes_;
};

}  // namespace velvane
