#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/MenuItem.h"
#include "windows/PageEntry.h"
#include "windows/PageManagerModel.h"
#include "windows/UndoCloseList.h"

namespace velvane {

class CChildFrame;
class CommandTable;
class CWindowManager;
struct AppPaths;
struct AppSettings;
struct PlatformServices;

// Undo close and the visit lists: the closed pages with their commands and the last-closed
// file, the current-visit file the status timer keeps, the last-visit file of the exit, the
// restore of a last visit and the Page Manager.
class SessionController {
  public:
    // The status timer's ticks between two saves of the current-visit file (about 31 s).
    static constexpr int kTicksPerVisitSave = 41;

    SessionController(PlatformServices& platform, const AppPaths& paths, AppSettings& settings,
                      CWindowManager& windows);
    ~SessionController();

    void registerCommands(CommandTable& table);
    void setView(std::unique_ptr<IPageManagerView> view) { view_ = std::move(view); }

    // ---- undo close
    UndoCloseList& closedPages() { return closed_; }
    void recordClosed(const std::string& url, const std::string& title);
    void reopenNewest();
    void reopenSlot(int slot);
    // "Clean Undo Close" (also the cleaning of browsing traces).
    void cleanClosed();
    // Loads the last-closed file when MenuLoadLastClose is set (main frame creation).
    void loadClosed();
    // The "&Undo Close" submenu's entries after its fixed items, newest first.
    void appendClosedPages(std::vector<MenuItem>& menu) const;

    // ---- visit lists
    std::string lastVisitFile() const;
    std::string currentVisitFile() const;
    std::string lastCloseFile() const;
    // The open pages in tab order, as the visit files keep them (no blank page, none closing).
    std::vector<PageEntry> openPages() const;
    bool saveCurrentVisit();
    // The status timer's tick: every 41st saves the current visit when it changed.
    void statusTick();
    // The exit sequence: the last-visit and last-closed files.
    void writeAtExit();

    // ---- restore
    int lastVisitPageCount() const;
    // "Last Visited (Direct)": the last visit list reopened without asking. Returns the number
    // of pages opened.
    int reopenLastVisit();
    // Reopens pages at the end of the tab row in their order, locked ones locked.
    std::vector<CChildFrame*> restore(const std::vector<PageEntry>& pages);
    void showPageManager(PageList list);

  private:
    std::vector<PageManagerModel::Row> rowsOf(PageList list) const;
    CChildFrame* windowBySerial(std::uint64_t serial) const;
    std::optional<std::string> askInput(const std::string& prompt, const std::string& initial);

    PlatformServices& platform_;
    const AppPaths& paths_;
    AppSettings& settings_;
    CWindowManager& windows_;
    UndoCloseList closed_;
    std::unique_ptr<IPageManagerView> view_;
    int ticks_ = 0;
};

}  // namespace velvane
