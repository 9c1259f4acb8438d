/*
 * Connects the history store to the browser. It builds a HistoryStore on the history file in the
 * user folder and passes the store's events on, showing a status text when the file was replaced
 * and calling onChanged. It fills the page hooks so that committed loads become visits and page
 * titles become title changes. It opens history pages in a window and cleans the history on the
 * CleanHistory command.
 */
#include "history/HistoryFeature.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "platform/PlatformServices.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"
#include "windows/PageEventHooks.h"

namespace velvane {

HistoryFeature::HistoryFeature(PlatformServices& platform, const AppPaths& paths,
                               const AppSettings& settings, PageEventHooks& pageHooks,
                               CWindowManager& windows)
    : platform_(platform), settings_(settings), windows_(windows) {
    store_ = std::make_unique<HistoryStore>(
        platform.scheduler, platform.clock, settings, paths.userFolder + HistoryStore::kFileName,
        std::vector<std::string>{paths.programFolder, paths.userFolder});
    // Only a replaced file is reported to the user; the other open results pass silently.
    store_->onOpened = [this](HistoryOpenResult result) {
        if (result == HistoryOpenResult::Replaced)
            platform_.frame.setStatusText(str(ids::HistoryFileReplaced));
    };
    // onChanged is checked on each call, so it may be set or changed after construction.
    store_->onChanged = [this] {
        if (onChanged) onChanged();
    };
    // The transition recorded for the visit comes from the view's own record for the committed
    // address.
    pageHooks.historyCommitted = [this](CFixedHtmlView& view, const std::string& address) {
        store_->recordVisit(address, view.transitions.committed(address));
    };
    pageHooks.pageTitle = [this](CFixedHtmlView& view, const std::string& title) {
        // The title is filed under the view's current location, not under an address passed with
        // the event.
        store_->recordTitle(view.location(), title);
    };
}

HistoryFeature::~HistoryFeature() = default;

IClock& HistoryFeature::clock() {
    return platform_.clock;
}

void HistoryFeature::registerCommands(CommandTable& commands) {
    commands.registerCommand(cmd::CleanHistory, [this] { clean(); });
}

void HistoryFeature::openPage(const std::string& url, bool middleClick) {
    CChildFrame* active = windows_.activeWindow();
    if (middleClick || settings_.hisInNewWindow || !active) {
        // A middle click opens the new window without activating it; the other cases activate it.
        windows_.open({.url = url, .activate = !middleClick});
        return;
    }
    active->view().navigate(url);
}

void HistoryFeature::clean() {
    store_->clear();
    // The engine's records are cleared only when the toolkit side has set the hook.
    if (hooks.clearEngineRecords) hooks.clearEngineRecords();
}

}  // namespace velvane
