#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformServices.h"

namespace velvane {

class CommandTable;
struct AppPaths;
struct AppSettings;

// The desktop's programs the browser hands the user over to: the mail program, the address
// book, the other browser, and this browser as the desktop's default browser (the desktop entry,
// "xdg-settings" and "xdg-mime"; the browser that was the default before is remembered).
class ExternalPrograms {
  public:
    struct Hooks {
        // The active page's address (of the context tab from the tab menu), empty when none.
        std::function<std::string()> activeAddress;
        // The other browser's argument vector for an address; empty when there is none that is
        // not this browser.
        std::function<std::vector<std::string>(const std::string& address)> otherBrowser;
        // Starts the desktop's contacts program; false when none is set up.
        std::function<bool()> openAddressBook;
        // The active page (of the context tab from the tab menu), or none.
        std::function<IPageEngine*()> activePage;
        // Opens a file in the desktop's HTML editor; false when the desktop has none.
        std::function<bool(const std::string& path)> htmlEditor;
        // Opens an address in a new page window of this browser.
        std::function<void(const std::string& url)> openPage;
    };

    ExternalPrograms(PlatformServices& platform, AppSettings& settings, const AppPaths& paths);

    Hooks hooks;

    void registerCommands(CommandTable& commands);

    // The default-browser question: Yes makes this browser the default, No gives the default
    // back to the browser that had it before.
    void askDefaultBrowser();
    bool makeDefault();
    bool restoreDefault();

    // The desktop entry's text for the executable.
    static std::string desktopEntry(const std::string& executable, const std::string& icon);
    // The types a browser handles, as the desktop entry lists them.
    static const std::vector<std::string>& browserTypes();
    // The desktop entry of the default web browser now, as the desktop's lists name it.
    static std::string currentDefaultBrowser();

    // "E&dit": the page in the desktop's HTML editor (a web page is saved to a file of its own
    // first); without an editor, its source in a page of ours.
    void editPage();
    // A page showing the source text, escaped; the file holding it.
    static std::string sourcePage(const std::string& address, const std::string& source);

  private:
    void editSource(const std::string& address, const std::string& source);
    bool installDesktopEntry();
    bool setDefault(const std::string& desktopId);

    PlatformServices& platform_;
    AppSettings& settings_;
    const AppPaths& paths_;
    // Answers of the engine that come after this object is gone find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace velvane
