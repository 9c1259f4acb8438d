/*
 * Dispatches each cleaning kind to the clear operation its owner installed in operations or
 * pending, so a kind whose operation is empty simply reports that it did not run. clean walks
 * cleanKinds() in that list's order rather than the caller's, runs each requested kind through
 * run, and gathers the captions of those that did not run into one status bar message. cleanAll
 * goes through the dialog hook first and writes a changed mask to the settings file. cleanAtClose
 * passes wait=true so the engine's clears finish before it returns.
 */
#include "tools/CCleaning.h"

#include <algorithm>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "app/settings/SettingsStore.h"
#include "platform/Guard.h"
#include "platform/Log.h"
#include "text/TextFunctions.h"
#include "tools/CleanAllModel.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/CommandTable.h"

namespace velvane {
namespace {

// The kind's command caption as the menu shows it, without mnemonic and shortcut.
std::string kindName(CleanKind kind) {
    // Cuts the caption at the tab and drops ampersands, so a caption such as "Cl&ear\tCtrl+E"
    // becomes "Clear".
    std::string caption(commandCaption(cleanKindInfo(kind).command));
    if (const auto tab = caption.find('\t'); tab != std::string::npos) caption.resize(tab);
    std::erase(caption, '&');
    return caption;
}

}  // namespace

CCleaning::CCleaning(PlatformServices& platform, AppSettings& settings, std::string settingsFile)
    : platform_(platform), settings_(settings), settingsFile_(std::move(settingsFile)) {}

void CCleaning::registerCommands(CommandTable& commands) {
    // Cache and Cookies share this predicate because run sends both through the same engineData
    // function; Clean All is enabled only while a dialog hook is set.
    const auto engineReady = [this] { return bool(operations.engineData); };
    commands.registerCommand(
        cmd::CleanCache, [this] { clean({CleanKind::Cache}); }, engineReady);
    commands.registerCommand(
        cmd::CleanCookies, [this] { clean({CleanKind::Cookies}); }, engineReady);
    commands.registerCommand(
        cmd::CleanAll, [this] { cleanAll(); }, [this] { return bool(dialog); });
}

// True only when an operation existed and was called; for cache and cookies the engine's own
// result counts, so an engine that refuses the clear gives false.
bool CCleaning::run(CleanKind kind, bool wait) {
    // A void operation cannot report failure, so an installed one counts as success once it
    // returns; an exception it throws is caught in clean.
    const auto call = [](const std::function<void()>& operation) {
        if (!operation) return false;
        operation();
        return true;
    };
    switch (kind) {
        case CleanKind::Cache:
            return operations.engineData && operations.engineData(EngineData::Cache, wait);
        case CleanKind::Cookies:
            return operations.engineData && operations.engineData(EngineData::Cookies, wait);
        case CleanKind::FormData:
            return call(operations.formData);
        case CleanKind::History:
            return call(operations.history);
        case CleanKind::TypedAddress:
            return call(operations.typedAddress);
        case CleanKind::TypedSearch:
            // Typed search comes from pending, not operations, so it stays unavailable until that
            // hook is set.
            return call(pending.typedSearch);
        case CleanKind::UndoClose:
            return call(operations.undoClose);
    }
    return false;
}

std::vector<CleanKind> CCleaning::clean(const std::vector<CleanKind>& kinds, bool wait) {
    std::vector<CleanKind> ran;
    std::string notRun;
    // Iterating cleanKinds() rather than kinds fixes the order and runs each kind once even when
    // kinds repeats it; kinds absent from cleanKinds() are ignored.
    for (const CleanKindInfo& info : cleanKinds()) {
        if (std::find(kinds.begin(), kinds.end(), info.kind) == kinds.end()) continue;
        bool ok = false;
        try {
            ok = run(info.kind, wait);
        } catch (...) {
            // ok stays false, so a kind that threw is named among those not cleaned.
            Log::handlerFailed("CCleaning::clean", currentFailure());
        }
        // Each kind on its own: a failure never stops the next one.
        if (ok) {
            ran.push_back(info.kind);
        } else {
            Log::warning("CCleaning", "not cleaned: " + kindName(info.kind));
            // Joins the captions with commas; with two failures, say Cache and History, notRun
            // becomes "Cache, History".
            notRun += (notRun.empty() ? "" : ", ") + kindName(info.kind);
        }
    }
    if (!notRun.empty())
        platform_.frame.setStatusText(replaceAll(str(ids::CleanKindsNotRun), "%1", notRun));
    return ran;
}

void CCleaning::cleanAll() {
    if (!dialog) return;
    // The check boxes start from the saved mask.
    CleanAllModel model(settings_.cleanAllMode);
    // Cancel cleans nothing and leaves the setting as it was.
    if (!dialog(model)) return;
    clean(kindsOfMask(model.mask()));
    // Written only when the mask changed, so the next dialog opens with the same checks; the write
    // happens after cleaning, whatever the cleaning's result.
    if (model.mask() != settings_.cleanAllMode) {
        settings_.cleanAllMode = model.mask();
        SettingsStore(settingsFile_).writeInt("Settings", "CleanAllMode", settings_.cleanAllMode);
    }
}

void CCleaning::cleanAtClose() {
    // wait=true so the engine's clears finish before the program goes on closing.
    const std::vector<CleanKind> kinds = closeTimeKinds(settings_);
    if (!kinds.empty()) clean(kinds, true);
}

}  // namespace velvane
