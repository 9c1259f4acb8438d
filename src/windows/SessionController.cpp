/*
 * Ties undo close, the visit files and the Page Manager to the window manager. Closed pages enter
 * closed_ through the undoClose hook that the constructor installs and the destructor clears. They
 * leave it through the undo-close commands, cleanClosed or the Page Manager. pageOf reads the open
 * pages from the tab windows. They are written to the current-visit file on status ticks when the
 * list has changed, and to the last-visit file at exit. Restores and the Page Manager's open
 * action both go through restorePages at the tail of the tab row.
 */
#include "windows/SessionController.h"

#include "app/language/DialogTranslator.h"
#include "app/language/Language.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/MenuCaption.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"
#include "windows/VisitFile.h"

namespace velvane {
namespace {

constexpr const char* kBlank = "about:blank";

// Only address, title and lock carry over; any other tab icon state is dropped.
std::vector<RestoreEntry> restoreEntries(const std::vector<PageEntry>& pages) {
    std::vector<RestoreEntry> entries;
    entries.reserve(pages.size());
    for (const PageEntry& page : pages)
        entries.push_back({.url = page.url, .title = page.title, .locked = page.locked()});
    return entries;
}

// An open page as the session lists keep it: the fixed title before the title, the page's
// address (the one it waits to load, for a restored page), the lock as state 4.
PageEntry pageOf(const CChildFrame& window) {
    const CFixedHtmlView& view = window.view();
    std::string url = view.location();
    // An empty location falls back to the requested address, so a restored page that has not
    // loaded yet is still kept.
    if (url.empty()) url = view.nav.requestedAddress();
    // A locked window is stored as Locked, whatever icon its view shows.
    return {window.fixedTitle.empty() ? window.title : window.fixedTitle, std::move(url),
            window.locked ? TabIcon::Locked : view.tabIcon};
}

}  // namespace

SessionController::SessionController(PlatformServices& platform, const AppPaths& paths,
                                     AppSettings& settings, CWindowManager& windows)
    : platform_(platform), paths_(paths), settings_(settings), windows_(windows) {
    // The hook captures this; the destructor clears it so the window manager cannot call into a
    // destroyed controller.
    windows_.hooks.undoClose = [this](const std::string& url, const std::string& title) {
        recordClosed(url, title);
    };
}

SessionController::~SessionController() {
    windows_.hooks.undoClose = nullptr;
}

std::string SessionController::lastVisitFile() const {
    return paths_.userFolder + "LastVisit.ini";
}

std::string SessionController::currentVisitFile() const {
    return paths_.userFolder + "Visiting.ini";
}

std::string SessionController::lastCloseFile() const {
    return paths_.userFolder + "LastClose.ini";
}

void SessionController::registerCommands(CommandTable& table) {
    // Undo Close is enabled only while the list has entries, and each slot command only while its
    // slot is held.
    table.registerCommand(
        cmd::UndoClose, [this] { reopenNewest(); }, [this] { return !closed_.empty(); });
    table.registerRange(
        cmd::UndoCloseBase, cmd::UndoCloseCount, [this](int slot) { reopenSlot(slot); },
        [this](int slot) { return closed_.holds(slot); });
    table.registerCommand(cmd::CleanUndoClose, [this] { cleanClosed(); });
    table.registerCommand(cmd::PageManager, [this] { showPageManager(PageList::LastVisiting); });
    table.registerCommand(cmd::CurrentVisitingPages,
                          [this] { showPageManager(PageList::CurrentVisiting); });
    table.registerCommand(cmd::SetUndoClose, [this] { showPageManager(PageList::CurrentClosed); });
}

// ---- undo close

void SessionController::recordClosed(const std::string& url, const std::string& title) {
    if (url.empty() || url == kBlank) return;
    closed_.record(url, title);
}

void SessionController::reopenNewest() {
    // An entry without an address (from a damaged file) goes without opening anything, so it
    // never blocks the ones behind it.
    if (const auto entry = closed_.takeNewest(); entry && !entry->url.empty())
        windows_.open({.url = entry->url});
}

void SessionController::reopenSlot(int slot) {
    if (const auto entry = closed_.take(slot); entry && !entry->url.empty())
        windows_.open({.url = entry->url});
}

void SessionController::cleanClosed() {
    closed_.clear();
    // The emptied list is written at once rather than waiting for writeAtExit.
    if (!closed_.save(lastCloseFile()))
        Log::warning("sessions", "could not write " + lastCloseFile());
}

void SessionController::appendClosedPages(std::vector<MenuItem>& menu) const {
    for (const auto& entry : closed_.newestFirst()) {
        const std::string& caption = entry.title.empty() ? entry.url : entry.title;
        menu.push_back(
            MenuItem::command(cmd::UndoCloseBase + entry.slot,
                              literalMenuCaption(cutMenuCaption(caption, settings_.menuSize))));
    }
}

void SessionController::loadClosed() {
    // With the setting off closed_ starts empty, and writeAtExit then replaces the file with only
    // what this run closed.
    if (settings_.menuLoadLastClose) closed_.load(lastCloseFile());
}

// ---- visit lists

std::vector<PageEntry> SessionController::openPages() const {
    std::vector<PageEntry> pages;
    for (int i = 0; i < windows_.windowCount(); ++i) {
        const CChildFrame* window = windows_.tabWindow(i);
        // Missing tab windows and windows already closing are skipped.
        if (!window || window->view().nav.closing()) continue;
        PageEntry page = pageOf(*window);
        if (!page.url.empty() && page.url != kBlank) pages.push_back(std::move(page));
    }
    return pages;
}

bool SessionController::saveCurrentVisit() {
    const bool written = VisitFile::write(currentVisitFile(), openPages());
    if (!written) Log::warning("sessions", "could not write " + currentVisitFile());
    return written;
}

void SessionController::statusTick() {
    // Ticks 1 to 40 return at once; the 41st resets the count and saves only if visitListChanged.
    // The flag is cleared before writing, so a failed write is not retried until the list changes
    // again.
    if (++ticks_ < kTicksPerVisitSave) return;
    ticks_ = 0;
    if (!windows_.visitListChanged) return;
    windows_.visitListChanged = false;
    saveCurrentVisit();
}

void SessionController::writeAtExit() {
    // Each file is written on its own: a failure logs a warning and the other file is still
    // written.
    if (!VisitFile::write(lastVisitFile(), openPages()))
        Log::warning("sessions", "could not write " + lastVisitFile());
    if (!closed_.save(lastCloseFile()))
        Log::warning("sessions", "could not write " + lastCloseFile());
}

// ---- restore

int SessionController::lastVisitPageCount() const {
    // The file is read again on each call.
    return static_cast<int>(VisitFile::read(lastVisitFile()).size());
}

int SessionController::reopenLastVisit() {
    // Counts the windows restorePages returns, not the entries in the file.
    return static_cast<int>(restore(VisitFile::read(lastVisitFile())).size());
}

std::vector<CChildFrame*> SessionController::restore(const std::vector<PageEntry>& pages) {
    return windows_.restorePages(restoreEntries(pages), TabPlacement::Tail);
}

CChildFrame* SessionController::windowBySerial(std::uint64_t serial) const {
    // A linear search over all windows; nullptr when the window is gone.
    for (const auto& window : windows_.allWindows())
        if (window->serial == serial) return window.get();
    return nullptr;
}

std::vector<PageManagerModel::Row> SessionController::rowsOf(PageList list) const {
    std::vector<PageManagerModel::Row> rows;
    switch (list) {
        case PageList::LastVisiting:
            // Rows of "Last Visiting" carry no window serial (0).
            for (PageEntry& page : VisitFile::read(lastVisitFile())) rows.push_back({page});
            break;
        case PageList::LastClosed: {
            // "Last Closed" reads the file into a local list each time, so it shows the file's
            // contents, not what this run has closed.
            UndoCloseList file;
            file.load(lastCloseFile());
            for (const auto& entry : file.newestFirst())
                rows.push_back({{entry.title, entry.url, TabIcon::Read}});
            break;
        }
        case PageList::CurrentVisiting:
            for (int i = 0; i < windows_.windowCount(); ++i) {
                const CChildFrame* window = windows_.tabWindow(i);
                if (!window || window->view().nav.closing()) continue;
                PageEntry page = pageOf(*window);
                // Unlike openPages, about:blank pages stay listed here; the serial lets activate
                // and close find the window later.
                if (!page.url.empty()) rows.push_back({std::move(page), false, window->serial});
            }
            break;
        case PageList::CurrentClosed:
            for (const auto& entry : closed_.newestFirst())
                rows.push_back({{entry.title, entry.url, TabIcon::Read}});
            break;
    }
    return rows;
}

std::optional<std::string> SessionController::askInput(const std::string& prompt,
                                                       const std::string& initial) {
    TranslatableDialog input = standard_dialogs::inputDialog();
    // Translation is applied only when a language is enabled; otherwise the default captions stay.
    if (currentLanguage().enabled()) DialogTranslator(currentLanguage()).translate(input);
    return platform_.dialogs.input(input.caption, prompt, initial);
}

void SessionController::showPageManager(PageList list) {
    // Without a view set, the command does nothing.
    if (!view_) return;
    PageManagerModel::Actions actions;
    actions.rows = [this](PageList which) { return rowsOf(which); };
    actions.open = [this](const std::vector<PageEntry>& pages) { restore(pages); };
    actions.activate = [this](std::uint64_t serial) {
        if (CChildFrame* window = windowBySerial(serial)) windows_.activateWindow(window);
    };
    actions.close = [this](std::uint64_t serial) {
        CChildFrame* window = windowBySerial(serial);
        // A window that has already gone counts as closed, so its row is removed.
        if (!window) return true;  // gone already
        if (window->locked) return false;
        windows_.closeWindow(window);
        return true;
    };
    actions.saveCurrentVisit = [this](const std::vector<PageEntry>& pages) {
        std::vector<PageEntry> kept;
        // Blank and empty addresses are filtered as in openPages, since the rows may hold
        // about:blank pages.
        for (const PageEntry& page : pages)
            if (!page.url.empty() && page.url != kBlank) kept.push_back(page);
        if (!VisitFile::write(currentVisitFile(), kept))
            Log::warning("sessions", "could not write " + currentVisitFile());
    };
    actions.replaceClosed = [this](const std::vector<PageEntry>& oldestFirst) {
        closed_.replace(oldestFirst);
    };
    actions.input = [this](const std::string& prompt, const std::string& initial) {
        return askInput(prompt, initial);
    };
    PageManagerModel model(std::move(actions), list);
    // The model lives only for the modal run, so its actions, which capture this, never outlive
    // the call.
    view_->run(model);
}

}  // namespace velvane
