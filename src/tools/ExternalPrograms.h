#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformServices.h"

namespace velvane {

class CommandTable;
class DynamicMenus;
struct AppPaths;
struct AppSettings;

// The desktop's programs the browser hands the user over to: the mail program, the address
// book, the other browser, and this browser as the desktop's default browser (the desktop entry,
// "xdg-settings" and "xdg-mime"; the browser that was the default before is remembered).
class ExternalPrograms {
  public:
    // A program of the desktop: its desktop entry id and the name the desktop shows.
    struct DesktopProgram {
        std::string id;
        std::string name;
    };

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
        // Opens a file in the HTML editor with that id (empty: the desktop's first one); false
        // when there is no such editor or it did not start.
        std::function<bool(const std::string& path, const std::string& editorId)> htmlEditor;
        // The desktop's HTML editors and mail programs, for the drop-downs.
        std::function<std::vector<DesktopProgram>()> htmlEditors;
        std::function<std::vector<DesktopProgram>()> mailPrograms;
        // Starts the mail program with that id; false when it did not start.
        std::function<bool(const std::string& id)> startProgram;
        // Opens an address in a new page window of this browser.
        std::function<void(const std::string& url)> openPage;
    };

    ExternalPrograms(PlatformServices& platform, AppSettings& settings, const AppPaths& paths);

    Hooks hooks;

    void registerCommands(CommandTable& commands);
    // The drop-downs of "E-Mail" and "E&dit", read from the desktop each time they open.
    void registerMenus(DynamicMenus& menus);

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
    // first); without an editor, its source in a page of ours. editorId: the editor chosen from
    // the drop-down, empty for the desktop's first.
    void editPage(const std::string& editorId = {});
    // A page showing the source text, escaped; the file holding it.
    static std::string sourcePage(const std::string& address, const std::string& source);

  private:
    void editSource(const std::string& address, const std::string& source,
                    const std::string& editorId);
    bool installDesktopEntry();
    bool setDefault(const std::string& desktopId);

    PlatformServices& platform_;
    AppSettings& settings_;
    const AppPaths& paths_;
    // The programs of the drop-downs as they were last shown; their items are indexes into these.
    std::vector<DesktopProgram> mailShown_;
    std::vector<DesktopProgram> editorsShown_;
    // Answers of the engine that come after this object is gone find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace velvane
