/*
 * Writes a fixed list of general keys from a snapshot of AppSettings, either on the calling thread
 * (writeNow) or on one worker thread started by runIfRequested. A request copies the settings and
 * the hooks' tasks into pending_. The worker takes the newest snapshot, writes it with the mutex
 * released, and repeats until nothing is pending; then it clears busy_ and wakes waitIdle. Each
 * file write has two updates split after NotSaveKeyword: the proxy-list task runs before the first
 * and the keywords task runs between them.
 */
#include "app/settings/GeneralSettingsWriter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/settings/SettingDescriptor.h"
#include "app/settings/SettingsStore.h"
#include "platform/Guard.h"

namespace velvane {
namespace {

struct KeyName {
    std::string_view section;
    std::string_view key;
};

// The general writer's keys in the order they are written.
constexpr auto kWrittenKeys = std::to_array<KeyName>({
    {"Settings", "KillPop"},
    {"Settings", "KillAutoWin"},
    {"Settings", "KillDupWin"},
    {"Settings", "KillListWin"},
    {"Settings", "UseUrlFilter"},
    {"Settings", "UseFlyingFilter"},
    {"Settings", "UseDialogFilter"},
    {"Settings", "EnableFilter"},
    {"Settings", "DisDownActivex"},
    {"Settings", "TabSize"},
    {"Settings", "DefaultWebProxy"},
    {"Settings", "CurrentProxy"},
    {"Settings", "CurrentProxyName"},
    {"Settings", "ProxyByPass"},
    {"Settings", "GoProxyMenu"},
    {"Settings", "ActiveNew"},
    {"Settings", "LinkInNewWindow"},
    {"Settings", "StartFolder"},
    {"Settings", "MultiLineTab"},
    {"Settings", "NewSequence"},
    {"Settings", "SkinName"},
    {"Settings", "ExpBar"},
    {"Settings", "ExpWidth"},
    {"Settings", "TextLabel"},
    {"Settings", "ColorIcon"},
    {"Settings", "AutoTab"},
    {"Settings", "MaxTabWidth"},
    {"Settings", "MinTabWidth"},
    {"Settings", "UseSC"},
    {"Settings", "UseAlias"},
    {"Settings", "DefFontSize"},
    {"Settings", "DisScrollText"},
    {"Settings", "AutoScrollAfterDL"},
    {"Settings", "UseAutoScroll"},
    {"Settings", "SrSpeed"},
    {"Settings", "AutoScrollPage"},
    {"Settings", "StartGroup"},
    {"Settings", "BGColor"},
    {"Settings", "AutoRefresh"},
    {"Settings", "SmallToolbar"},
    {"Settings", "AutoSetBG"},
    {"Settings", "AnimateIcon"},
    {"Settings", "LockHomepage"},
    {"Settings", "MouseCtrlSpeed"},
    {"Settings", "LockToolbar"},
    {"Settings", "DefaultCharSet"},
    {"Settings", "GroupMenuShowMember"},
    {"Settings", "CloseAllBeforeNewGroup"},
    {"Settings", "DirectOpenFile"},
    {"Settings", "OpenInNew"},
    {"Settings", "DisableBackground"},
    {"Settings", "AutoRefreshActive"},
    {"Search", "SearchMatchCase"},
    {"Search", "SearchMatchWhole"},
    {"Search", "NotSaveKeyword"},
    // The saved search keywords follow here.
    {"Settings", "PageMax"},
    {"Settings", "AutoRunExternal"},
    {"Mouse", "RMouseDrag"},
    {"Mouse", "RMouseGesture"},
    {"Settings", "SortSaveFolder"},
    {"Settings", "ShowSortSaveDlg"},
});

// A hook's failure must not stop the settings from being written.
void runGuarded(const GeneralSettingsWriter::WriteTask& task) {
    if (task) guard("GeneralSettingsWriter write hook", task);
}

}  // namespace

const std::vector<const SettingDescriptor*>& GeneralSettingsWriter::writtenSettings() {
    // Built once, on first use; a name missing from the descriptor table is dropped, so that key
    // is never written.
    static const std::vector<const SettingDescriptor*> settings = [] {
        std::vector<const SettingDescriptor*> resolved;
        for (const KeyName& name : kWrittenKeys)
            if (const SettingDescriptor* descriptor = findSetting(name.key, name.section))
                resolved.push_back(descriptor);
        return resolved;
    }();
    return settings;
}

GeneralSettingsWriter::GeneralSettingsWriter(std::string settingsFile)
    : settingsFile_(std::move(settingsFile)) {}

GeneralSettingsWriter::~GeneralSettingsWriter() {
    // The worker runs workerLoop on this object, so it must finish before the members go away.
    waitIdle();
}

GeneralSettingsWriter::Snapshot GeneralSettingsWriter::takeSnapshot(
    const AppSettings& settings) const {
    // The settings are copied by value, so the worker writes a fixed copy while the user-interface
    // thread goes on changing the live values.
    Snapshot snapshot{settings, {}, {}};
    // Without the hook's data the settings themselves are still written.
    guard("GeneralSettingsWriter::takeSnapshot", [&] {
        if (proxyListSource_) snapshot.proxyList = proxyListSource_();
        if (keywordsSource_) snapshot.searchKeywords = keywordsSource_();
    });
    return snapshot;
}

bool GeneralSettingsWriter::write(const Snapshot& snapshot) const {
    const SettingsStore store(settingsFile_);
    const auto& all = writtenSettings();
    // The saved search keywords go right after NotSaveKeyword.
    auto split = std::find(all.begin(), all.end(), findSetting("NotSaveKeyword", "Search"));
    if (split != all.end()) ++split;
    runGuarded(snapshot.proxyList);
    bool ok = writeSettings(store, snapshot.settings, {all.begin(), split});
    runGuarded(snapshot.searchKeywords);
    // Putting ok last keeps the second update from being skipped when the first one failed.
    ok = writeSettings(store, snapshot.settings, {split, all.end()}) && ok;
    return ok;
}

bool GeneralSettingsWriter::runIfRequested(const AppSettings& settings) {
    if (!saveRequested_.exchange(false)) return false;
    Snapshot snapshot = takeSnapshot(settings);
    std::lock_guard lock(mutex_);
    pending_ = std::move(snapshot);
    // Newer snapshots replace older ones: with requests B and C during the write of A, only C is
    // written next and B never is.
    if (busy_) return true;  // the running worker picks the newest copy up when it is done
    busy_ = true;
    // Assigning to a thread that is still joinable would call std::terminate, so the finished
    // worker is joined first.
    if (worker_.joinable()) worker_.join();  // finished: it cleared busy_ before ending
    worker_ = std::thread(&GeneralSettingsWriter::workerLoop, this);
    return true;
}

void GeneralSettingsWriter::workerLoop() {
    std::unique_lock lock(mutex_);
    while (pending_) {
        Snapshot snapshot = std::move(*pending_);
        pending_.reset();
        lock.unlock();
        write(snapshot);
        lock.lock();
    }
    // busy_ is cleared under the lock only when pending_ is empty, so a caller that sees busy_
    // true can rely on its snapshot being taken.
    busy_ = false;
    idle_.notify_all();
}

bool GeneralSettingsWriter::writeNow(const AppSettings& settings) {
    waitIdle();
    saveRequested_ = false;  // this write covers any request still open
    // waitIdle first keeps an older queued snapshot from being written after this one.
    return write(takeSnapshot(settings));
}

void GeneralSettingsWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_; });
    if (worker_.joinable()) worker_.join();
}

}  // namespace velvane
