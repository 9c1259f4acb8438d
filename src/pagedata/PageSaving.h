#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pagedata/PageFileNames.h"
#include "pagedata/SortSaveFolders.h"
#include "platform/PlatformServices.h"
#include "ui/CommandTable.h"

namespace velvane {

struct AppPaths;
struct AppSettings;

// The forms of an automatic page save (the AutoSave setting).
enum class AutoSaveForm : int {
    WholePage = 0,     // the page and its resources beside it
    WebArchive = 1,    // one MHTML file
    OriginalHtml = 2,  // the page's source as it came (an image page: the image)
    WholeContent = 3,  // as WholePage
    WebPageHtml = 4,   // the document as HTML, without resources
    Text = 5,          // the page's text
};

// Page saving: automatic saves by naming rules into fixed, per-site, per-day or picked folders,
// the interactive saves, text and image saves, and the page or its address by mail. Files are
// never overwritten by an automatic save; each save reports itself in the status bar and the
// output collector.
class PageSaving {
  public:
    struct Hooks {
        // The page a command acts on (the tab menu's tab, else the active page), the active page,
        // and every page in tab order.
        std::function<IPageEngine*()> referencePage;
        std::function<IPageEngine*()> activePage;
        std::function<std::vector<IPageEngine*>()> allPages;
        // The title the page's tab shows (a fixed title wins).
        std::function<std::string(IPageEngine&)> displayTitle;
        // Gives the page's tab the saved mark.
        std::function<void(IPageEngine&)> markSaved;
        // A collector line (kind 12 page, 13 image, 14 text saved), shown in the status bar too.
        std::function<void(const std::string& text, int kind)> addLine;
        std::function<void(const std::string& text)> statusText;
        // The text a drag in the page kept for the text drag menu.
        std::function<std::string()> draggedText;
    };

    // The three folders, each ending with "/".
    struct Folders {
        std::string autoSave;
        std::string sortSave;
        std::string images;
    };

    PageSaving(PlatformServices& platform, AppSettings& settings, const AppPaths& paths,
               Hooks hooks);
    // Waits for the whole-content writers still running.
    ~PageSaving();
    PageSaving(const PageSaving&) = delete;
    PageSaving& operator=(const PageSaving&) = delete;

    void setSortSaveDialog(std::unique_ptr<ISortSaveDialog> dialog) {
        sortDialog_ = std::move(dialog);
    }
    void registerCommands(CommandTable& commands);
    Hooks& hooks() { return hooks_; }

    // DefaultDir, DefaultDirSort and ImagePath as folders: empty gives the documents folder's
    // "My Html/", "My Html Sort/" and "My Pictures/"; ".\" or "./" is below the program folder.
    Folders folders() const;
    static std::string documentsFolder(const std::string& programFolder);

    // ---- operations other features call
    // Command 33025 on one page: the AutoSave form into the automatic folder.
    void autoSave(IPageEngine& page);
    // Command 33123: every page, last tab first.
    void autoSaveAll();
    // Command 33208: the sorted save, with the "Auto Sort Save" dialog when the rules ask for it.
    // skipDialog: a sort-folder menu item (Alt still brings the dialog up).
    void sortedSave(IPageEngine& page, bool skipDialog = false);
    // "Save Whole Content": asks for the file, then the page and its resources.
    void saveWholeContent(IPageEngine& page);
    // "Save &HTML...": the document as HTML into a file the user picks.
    void saveHtml(IPageEngine& page);
    // "Save Text": text into a file the user picks (no collector line).
    void saveText(const std::string& text);
    // "Auto Save Text": text into the automatic folder, named after the active page.
    void autoSaveText(const std::string& text);
    // An image into the image folder: a local file, or an address fetched through the active
    // page (its cookies and cache apply).
    void saveImage(const std::string& source);
    void pageByEmail(IPageEngine& page);
    void linkByEmail(IPageEngine& page);

    // A save of the page's engine (the MHTML form) ended.
    void onSaveAsComplete(IPageEngine& page, const std::string& path, bool ok,
                          const std::string& reason);
    // Returns once every whole-content writer started so far has ended.
    void waitForWriters();

    // The sort-folder menu items: 1-based number, ". " and the folder name.
    std::vector<std::string> sortFolderCaptions() const;
    void saveIntoSortFolder(std::size_t index);

  private:
    struct Target {
        std::string folder;  // ends with "/"
        page_names::PageFileName name;
    };
    // Where an automatic save of the page goes (folders created); nothing (with the message)
    // when the folder cannot be made.
    std::optional<Target> autoTarget(IPageEngine& page, const std::optional<std::string>& sub,
                                     const std::optional<std::string>& fileName);
    void saveByForm(IPageEngine& page, const Target& target);
    void reportPageSaved(IPageEngine& page, const std::string& target);
    void wholeContent(IPageEngine& page, const std::string& target, bool automatic);
    void cannotWrite(const std::string& path);
    std::optional<std::string> readySubfolder(const std::string& folder);
    std::string titleOf(IPageEngine& page) const;
    bool startWriter(std::function<void()> work);

    PlatformServices& platform_;
    AppSettings& settings_;
    const AppPaths& paths_;
    Hooks hooks_;
    std::unique_ptr<ISortSaveDialog> sortDialog_;
    // The automatic MHTML saves on their way, by file.
    std::map<std::string, std::string> pendingArchives_;
    std::mutex writersMutex_;
    std::vector<std::thread> writers_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace velvane
