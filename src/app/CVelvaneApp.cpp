#include "app/CVelvaneApp.h"

#include "mouse/MouseGestures.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "app/AutostartEntry.h"
#include "app/BarLayout.h"
#include "app/HomePage.h"
#include "app/language/Language.h"
#include "app/language/SelectLanguageModel.h"
#include "app/language/StringIds.h"
#include "app/settings/AtomicFile.h"
#include "app/settings/IniFile.h"
#include "filters/subscriptions/CSubscriptions.h"
#include "mouse/MouseGestures.h"
#include "pagedata/CCollectors.h"
#include "pagedata/LinkList.h"
#include "proxy/CProxy.h"
#include "search/CSearch.h"
#include "text/TextFunctions.h"
#include "tools/CCleaning.h"
#include "tools/CDownloads.h"
#include "tools/CExternalTools.h"
#include "tools/DownloadManagerHandOff.h"
#include "ui/BandLayout.h"
#include "ui/CommandIds.h"
#include "ui/CommandStrings.h"
#include "ui/MonitorWindow.h"
#include "ui/ScreenModes.h"
#include "ui/SideBar.h"
#include "ui/StatusBar.h"
#include "windows/CChildFrame.h"
#include "windows/CGroups.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"
#include "windows/FolderLinks.h"
#include "windows/OptionsController.h"
#include "windows/SessionController.h"

namespace velvane {
namespace fs = std::filesystem;

namespace {

const char* const Section = "Settings";

bool endsWithUrlSuffix(const std::string& text) {
    if (text.size() < 4) return false;
    return lowerAscii(text.substr(text.size() - 4)) == ".url";
}

bool folderWritable(const std::string& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}

std::string userDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/velvane/";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/velvane/";
}

}  // namespace

CVelvaneApp::CVelvaneApp(PlatformServices& platform, UiHooks ui)
    : platform_(platform), ui_(std::move(ui)) {
    // The command catalog sits above the language layer: its strings join the built-in texts
    // here.
    currentLanguage().setBuiltins(builtinStrings());
}

CVelvaneApp::~CVelvaneApp() {
    if (writer_) writer_->waitIdle();
}

std::string CVelvaneApp::locateProgramFolder(const char* argv0) {
    if (const char* forced = std::getenv("VELVANE_PROGRAM_FOLDER"); forced && *forced)
        return withTrailingSlash(forced);
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error && argv0) exe = fs::absolute(argv0, error);
    return withTrailingSlash(exe.parent_path().string());
}

void CVelvaneApp::useLanguageOfSettings(const std::string& programFolder) {
    const AppPaths paths = pathsFor(programFolder);
    const IniFile settings(paths.settingsFile);
    currentLanguage().setBuiltins(builtinStrings());
    // No writer: the first-start question stays for the real start.
    SelectLanguageModel::applyAtStartup(settings.readInt(Section, "UseLngFile", 2),
                                        settings.readString(Section, "LngFile"),
                                        paths.languageFolder, currentLanguage(), {});
}

AppPaths CVelvaneApp::pathsFor(const std::string& programFolder) {
    // A program folder we may not write to (an installed copy) keeps the user's data elsewhere,
    // unless it holds a user's settings already (a copy on read-only media): those are the
    // user's, read as they are, and the program says that it cannot save them.
    const AppPaths own = AppPaths::forProgramFolder(programFolder, programFolder);
    std::error_code error;
    if (folderWritable(programFolder) || fs::is_regular_file(own.settingsFile, error)) return own;
    return AppPaths::forProgramFolder(programFolder, userDataFolder());
}

void CVelvaneApp::fixPaths(const std::string& programFolder) {
    paths_ = pathsFor(programFolder);
    std::error_code error;
    fs::create_directories(paths_.userFolder, error);
    store_ = std::make_unique<SettingsStore>(paths_.settingsFile);
    writer_ = std::make_unique<GeneralSettingsWriter>(paths_.settingsFile);
    // From here on, a write that finds the data folder's disk full is told to the user.
    const std::string dataFolder =
        paths_.userFolder.substr(0, paths_.userFolder.size() - std::string("User/").size());
    saveProblem_ =
        std::make_unique<SaveProblemNotice>(platform_.dialogs, dataFolder, paths_.userFolder);
}

void CVelvaneApp::copyDefaultFiles(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const std::string target = paths_.userFolder + name;
        if (std::ifstream(target).good()) continue;
        // Copied as a whole or not at all: a copy cut short by a full disk would pass for the
        // user's file at every later start. A missing file's reader falls back to built-in
        // defaults.
        std::ifstream source(paths_.resourceFolder + name + ".default", std::ios::binary);
        std::ostringstream bytes;
        if (source && (bytes << source.rdbuf())) AtomicFile::write(target, bytes.str());
    }
}

void CVelvaneApp::readLanguage() {
    auto writeSetting = [this](const std::string& key, const std::string& value) {
        store_->writeString(Section, key, value);
    };
    const bool ask =
        SelectLanguageModel::applyAtStartup(settings_.useLngFile, settings_.lngFile,
                                            paths_.languageFolder, currentLanguage(), writeSetting);
    if (ask) {
        settings_.useLngFile = 0;
        if (ui_.selectLanguage) ui_.selectLanguage();
        settings_.useLngFile = store_->readInt(Section, "UseLngFile", 0);
        settings_.lngFile = store_->readString(Section, "LngFile");
    }
    paths_.languageFile = currentLanguage().path();
}

CVelvaneApp::StartResult CVelvaneApp::start(const CommandLine& line,
                                            const std::string& programFolder,
                                            const std::string& instanceFolder) {
    // 1. Switches that end start-up at once.
    if (line.endsAtOnce()) return StartResult::EndSuccess;
    exitAfterLoad_ = line.exitAfterLoad;

    // 2. The instance marker.
    channel_ = std::make_unique<InstanceChannel>(instanceFolder);
    firstInstance_ = channel_->acquire();

    // 3-5. Paths, the User folder and the start-up default files.
    fixPaths(programFolder);
    copyDefaultFiles({"VelvaneBrowser.ini", "SearchEngine.ini", "Filter.ini"});

    // 6. Early settings and the language.
    readSettings(*store_, settings_, ReadPoint::Early);
    paths_.groupsFolder = AppPaths::resolveFolderSetting(settings_.groupPath, paths_.programFolder,
                                                         paths_.groupsFolder);

    // 7. Hand the argument over, or bring the running instance forward.
    if (handOff(line, *channel_)) return StartResult::EndHandedOff;
    readLanguage();
    // Our own home page, in the language just chosen.
    HomePage::write(paths_);

    // 10. Tray icon id and the skin folder.
    std::mt19937 generator(static_cast<unsigned>(platform_.clock.epochSeconds()));
    trayIconId_ = static_cast<int>(generator() % 32768 / 16) + 128;
    paths_.skinFolder = AppPaths::resolveFolderSetting(settings_.skinPath, paths_.programFolder,
                                                       paths_.programFolder + "skin/");

    // 12. The main frame.
    readSettings(*store_, settings_, ReadPoint::FrameCreation);
    frame_ = std::make_unique<CMainFrame>(platform_, paths_, settings_);
    hideShow_ = std::make_unique<HideShowToggle>(
        platform_, [this] { return frame_ ? frame_->activePage() : nullptr; },
        [this] { return features.monitorVisible && features.monitorVisible(); },
        [this](const CChildFrame* page, std::uint64_t serial) {
            if (!frame_) return false;
            for (const auto& open : frame_->windows().allWindows())
                if (open.get() == page && open->serial == serial) return true;
            return false;
        });
    frame_->onHideShow = [this] { hideShow_->toggle(); };
    frame_->onExit = [this] { exitSequence(false); };
    frame_->onRestoredHook = [this] {
        // The window system restored the frame: a protected page asks its password first.
        if (!hideShow_->restoreMinimized()) platform_.frame.show(IFrameView::ShowState::Minimized);
    };
    frame_->onExitAfterLoadHook = [this] { exitSequence(true); };
    if (!features.lastVisitPageCount)
        features.lastVisitPageCount = [this] { return frame_->sessions().lastVisitPageCount(); };
    if (!features.showPageManagerLastVisit)
        features.showPageManagerLastVisit = [this] {
            frame_->sessions().showPageManager(PageList::LastVisiting);
        };
    if (!features.reopenLastVisit)
        features.reopenLastVisit = [this] { return frame_->sessions().reopenLastVisit(); };
    if (!features.writeVisitLists)
        features.writeVisitLists = [this] { frame_->sessions().writeAtExit(); };
    if (!features.openGroup)
        features.openGroup = [this](const std::string& groupFile) {
            return frame_->groups().openGroupFile(groupFile);
        };
    if (!features.openStartFolder)
        features.openStartFolder = [this](const std::string& folder) {
            auto pages = FolderLinks::list(folder, frame_->windows().pending.fileFilter);
            const int count = static_cast<int>(pages.size());
            frame_->windows().openBatch(std::move(pages));
            return count;
        };
    if (!features.engineDownloadsInProgress)
        // One question for all the downloads still running, unless the user turned the
        // "downloading" questions off.
        features.engineDownloadsInProgress = [this] {
            return settings_.confirmExitDowning && frame_->downloads().runningCount() > 0 ? 1 : 0;
        };
    if (!features.cleanOnClose)
        features.cleanOnClose = [this] {
            frame_->cleaning().cleanAtClose();
            // The tools started with the browser are asked to close before the settings go.
            frame_->externalTools().autoClose();
        };
    if (exitAfterLoad_) frame_->exitAfterFirstLoad();
    frame_->onMinimizedHook = [this] {
        hideShow_->conceal();
        if (settings_.minimizeToTray && hideShow_->hideAllowed()) hideShow_->hide();
    };
    frame_->onCloseBoxHook = [this] {
        if (settings_.closeToTray && hideShow_->hideAllowed()) {
            if (settings_.closeAllWhenCloseToTray) frame_->onCommand(cmd::CloseAll);
            hideShow_->toggle();
            return;
        }
        exitSequence(false);
    };
    connectOptions();
    if (ui_.frameCreated) ui_.frameCreated(*frame_);
    if (auto select = frame_->selectLanguageHook) {
        // The home page follows the language chosen.
        frame_->selectLanguageHook = [this, select] {
            const bool chosen = select();
            if (chosen) HomePage::write(paths_);
            return chosen;
        };
    }
    if (!platform_.frame.create()) return StartResult::EndHandedOff;
    registerHotKey();

    // 13. The general reader, which also places the still hidden frame.
    readSettings(*store_, settings_, ReadPoint::General);
    frame_->proxy().startUp();
    if (const auto rect = storedFrameRectangle(settings_)) platform_.frame.setRect(*rect);

    // 14. Show the frame.
    platform_.frame.setStatusBarVisible(BarLayout::readStatusVisible(*store_) != 0);
    platform_.frame.show(settings_.zoomed ? IFrameView::ShowState::Maximized
                                          : IFrameView::ShowState::Normal);

    // 15. Start-up values; a second instance never sees the crash marker.
    if (!firstInstance_) settings_.running = 0;
    if (settings_.keepOnePage && settings_.startupMode != 0 && settings_.startupMode != 6 &&
        line.fileArgument.empty())
        frame_->postCommand(cmd::BlankPage);

    // 16. The side bar open at the last exit, and the start-up action.
    frame_->sideBar().openStored();
    runStartupAction(line);

    // 17. The stored full-screen and auto-hide modes, the delayed initialisation and the crash
    // marker. Every instance listens, so a later start finds one for as long as any runs.
    frame_->screenModes().enterStoredModes();
    instanceSocket_ = channel_->listen();
    platform_.scheduler.post([this] { delayedInitialisation(); });
    store_->writeInt(Section, "Running", 1);
    return StartResult::Run;
}

bool CVelvaneApp::handOff(const CommandLine& line, InstanceChannel& channel) {
    if (!line.fileArgument.empty()) {
        if (firstInstance_) return false;
        // No running instance answered (all of them are ending, or hung): open it here rather
        // than drop it.
        return channel.send(InstanceChannel::openRequest(line.fileArgument)).has_value();
    }
    if (!settings_.forbidMult || firstInstance_) return false;
    // Not found: start as an independent instance.
    return channel.send(InstanceChannel::forwardRequest()).has_value();
}

void CVelvaneApp::handleInstanceRequest() {
    auto incoming = channel_ ? channel_->accept() : std::nullopt;
    if (!incoming) return;
    const auto request = InstanceChannel::parse(incoming->request);
    if (!frame_ || exited_) {
        // Leaving: no answer, so the sender hands its request to another instance.
        InstanceChannel::reply(*incoming, "");
        return;
    }
    // Answer first: the second process only waits to learn it was heard.
    InstanceChannel::reply(*incoming, "ok\n");
    IFrameView& view = platform_.frame;
    const bool dialogUp = platform_.dialogs.modalDialogOpen();
    if (request.kind == InstanceChannel::Request::Kind::Forward || dialogUp) {
        // A modal dialog drops the argument: the running instance is only brought forward.
        if (view.visible() && !view.minimized()) {
            view.bringToForeground();
        } else if (!dialogUp) {
            hideShow_->toggle();
        } else {
            view.bringToForeground();
        }
        return;
    }
    if (request.kind != InstanceChannel::Request::Kind::Open) return;
    if (view.visible()) {
        view.bringToForeground();
    } else {
        hideShow_->toggle();
    }
    openArgument(request.argument, true);
}

void CVelvaneApp::openArgument(const std::string& argument, bool activate) {
    std::string address = argument;
    if (endsWithUrlSuffix(address))
        address = IniFile(address).readString("InternetShortcut", "URL", "", 2047);
    if (!frame_) return;
    frame_->open({.url = address, .activate = activate});
}

void CVelvaneApp::runStartupAction(const CommandLine& line) {
    if (!line.fileArgument.empty()) {
        openArgument(line.fileArgument, false);
        return;
    }
    // A mode that finds nothing to open shows the home page: a frame without a page is no
    // start. Only "None" leaves it empty, because the user chose that.
    bool opened = true;
    if (firstInstance_ && settings_.running == 1) {
        opened = recoverFromCrash() || settings_.startupMode == 6;
    } else {
        switch (settings_.startupMode) {
            case 0:
                frame_->postCommand(cmd::BlankPage);
                break;
            case 1:
                frame_->postCommand(cmd::HomePage);
                return;
            case 2:
                opened = offerLastVisit();
                break;
            case 3:
                opened = features.reopenLastVisit && features.reopenLastVisit() > 0;
                break;
            case 4:
                opened =
                    features.openStartFolder && features.openStartFolder(settings_.startFolder) > 0;
                break;
            case 5:
                opened =
                    features.openGroup &&
                    features.openGroup(paths_.groupsFolder + settings_.startGroup + ".cgp") > 0;
                break;
            default:
                break;
        }
    }
    if (!opened) frame_->postCommand(cmd::HomePage);
}

bool CVelvaneApp::offerLastVisit() {
    if (!features.lastVisitPageCount || !features.showPageManagerLastVisit ||
        features.lastVisitPageCount() <= 0)
        return false;
    features.showPageManagerLastVisit();
    return true;
}

bool CVelvaneApp::recoverFromCrash() {
    // The pages open at the crash become the last visit list, offered in the Page Manager.
    const std::string lastVisit = paths_.userFolder + "LastVisit.ini";
    const std::string visiting = paths_.userFolder + "Visiting.ini";
    // Without a visit list of the crashed run (it ended before its first write), the last
    // visit list stays: those pages are still the newest the user can get back.
    std::error_code error;
    if (fs::is_regular_file(visiting, error)) fs::rename(visiting, lastVisit, error);
    return offerLastVisit();
}

void CVelvaneApp::delayedInitialisation() {
    if (!frame_) return;
    // Said once, with the frame up: every later write fails quietly into the log.
    saveProblem_->check();
    copyDefaultFiles({"DownManager.ini", "CollectorScript.txt", "Proxy.ini"});
    frame_->downloadManager().load();
    frame_->proxy().load();
    if (features.loadFilters) features.loadFilters();
    // Compiling or mapping the subscriptions' image happens off this thread.
    frame_->subscriptions().load();
    if (features.loadAliases) features.loadAliases();
    frame_->search().loadHistory();
    frame_->statusBar().info().startOnlineTimer();
    frame_->startTimers();
    readSettings(*store_, settings_, ReadPoint::Delayed);
    frame_->mouse().loadTable(IniFile(paths_.settingsFile));
    if (features.delayedSettings) features.delayedSettings();
    frame_->collectors().createWindow();
    frame_->monitor().showAtStart();
    if (settings_.showTrayIcon) showTrayIcon();
    platform_.frame.bringToForeground();
    // The tools started with the browser, by the first instance only.
    frame_->externalTools().autoStart(firstInstance_);
    delayedInitialisationDone_ = true;
}

void CVelvaneApp::connectOptions() {
    OptionsController& options = frame_->options();
    options.hooks.requestSettingsSave = [this] { writer_->requestSave(); };
    frame_->proxy().hooks.requestSettingsSave = [this] { writer_->requestSave(); };
    writer_->setProxyListSource([this] {
        return frame_ ? frame_->proxy().listSaveTask() : GeneralSettingsWriter::WriteTask{};
    });
    writer_->setSearchKeywordsSource([this] {
        return frame_ ? frame_->search().historySaveTask() : GeneralSettingsWriter::WriteTask{};
    });
    options.hooks.updateHotKey = [this](int modifiers, int key) { updateHotKey(modifiers, key); };
    options.hooks.trayIconChanged = [this](bool shown) {
        if (shown) {
            showTrayIcon();
        } else {
            platform_.tray.remove();
        }
    };
    options.hooks.languageChanged = [this] {
        paths_.languageFile = currentLanguage().path();
        HomePage::write(paths_);
    };
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    options.autostart.emplace(AutostartEntry::defaultFile(), error ? "" : executable.string());
}

void CVelvaneApp::registerHotKey() {
    if (settings_.showHideKey == 0) return;
    platform_.hotKey.registerKey(settings_.showHideModifiers, settings_.showHideKey,
                                 [this] { hideShow_->toggle(); });
}

void CVelvaneApp::updateHotKey(int modifiers, int virtualKey) {
    IDialogs& dialogs = platform_.dialogs;
    if (virtualKey == 0) {
        if (dialogs.messageBox(str(ids::AskClearHotKey), str(ids::AppTitle),
                               MessageBox::YesNo | MessageBox::IconQuestion) != MessageBox::IdYes)
            return;
        settings_.showHideModifiers = 0;
        settings_.showHideKey = 0;
        store_->writeInt(Section, "ShowHideModifiers", 0);
        store_->writeInt(Section, "ShowHideKey", 0);
        platform_.hotKey.unregisterKey();
        return;
    }
    platform_.hotKey.unregisterKey();
    auto pressed = [this] { hideShow_->toggle(); };
    if (platform_.hotKey.registerKey(modifiers, virtualKey, pressed)) {
        settings_.showHideModifiers = modifiers;
        settings_.showHideKey = virtualKey;
        store_->writeInt(Section, "ShowHideModifiers", modifiers);
        store_->writeInt(Section, "ShowHideKey", virtualKey);
        dialogs.messageBox(str(ids::HotKeyRegistered), str(ids::AppTitle),
                           MessageBox::Ok | MessageBox::IconInformation);
        return;
    }
    dialogs.messageBox(str(ids::HotKeyTaken), str(ids::AppTitle),
                       MessageBox::Ok | MessageBox::IconWarning);
    if (settings_.showHideKey != 0)
        platform_.hotKey.registerKey(settings_.showHideModifiers, settings_.showHideKey, pressed);
}

void CVelvaneApp::showTrayIcon() {
    platform_.tray.setHandlers([this] { hideShow_->toggle(); },
                               [this] {
                                   if (frame_) frame_->popupTrayMenu();
                               });
    platform_.tray.show(str(ids::AppTitle));
}

void CVelvaneApp::onIdle() {
    if (writer_) writer_->runIfRequested(settings_);
    // A disk that fills up during the session is told once, with the frame up.
    if (saveProblem_ && delayedInitialisationDone_) saveProblem_->check();
}

bool CVelvaneApp::exitSequence(bool sessionEnding) {
    if (exited_ || !frame_) return true;
    IDialogs& dialogs = platform_.dialogs;
    const int yesNo = MessageBox::YesNo | MessageBox::IconQuestion;

    // 1-3. The questions, unless the session is ending.
    if (!sessionEnding) {
        if (settings_.confirmExit &&
            dialogs.messageBox(str(ids::AskExit), str(ids::AppTitle), yesNo) != MessageBox::IdYes)
            return false;
        const int downloads =
            features.engineDownloadsInProgress ? features.engineDownloadsInProgress() : 0;
        for (int i = 0; i < downloads; ++i) {
            if (dialogs.messageBox(str(ids::AskExitWhileEngineDownloads), str(ids::AppTitle),
                                   yesNo) != MessageBox::IdYes)
                return false;
        }
        if (settings_.confirmExitDowning && frame_->anyPageBusy() &&
            dialogs.messageBox(str(ids::AskExitWhilePagesLoad), str(ids::AppTitle), yesNo) !=
                MessageBox::IdYes)
            return false;
    }
    exited_ = true;
    // Later starts hand their addresses to another instance, or start one.
    if (channel_) channel_->withdraw();

    // 4. Window positions, modes, the crash marker and the bar layout.
    if (features.saveToolWindowPositions) features.saveToolWindowPositions();
    frame_->collectors().destroyWindow();
    frame_->linkList().destroyWindow();
    frame_->monitor().rememberState();
    store_->writeInt("Monitor", "ShowMonitor", settings_.showMonitor);
    store_->writeInt("Monitor", "top", settings_.monitorTop);
    store_->writeInt("Monitor", "left", settings_.monitorLeft);
    frame_->stopTimers();
    IFrameView& view = platform_.frame;
    store_->writeInt(Section, "AutoHide", settings_.autoHide);
    store_->writeInt(Section, "FullScreen", settings_.fullScreen);
    settings_.zoomed = view.maximized() ? 1 : 0;
    store_->writeInt(Section, "Zoomed", settings_.zoomed);
    if (!view.maximized() && !view.minimized()) {
        const Rect rect = view.normalRect();
        store_->writeInt(Section, "top", rect.top);
        store_->writeInt(Section, "left", rect.left);
        store_->writeInt(Section, "width", rect.width);
        store_->writeInt(Section, "height", rect.height);
    }
    settings_.running = 0;
    store_->writeInt(Section, "Running", 0);
    store_->writeInt(Section, "EnableProxy", settings_.enableProxy);
    // The tab row is the one band this window has; the status bar's state is written only while
    // the frame is visible.
    BarLayout bars = BarLayout::read(*store_, 1);
    bars.statusVisible = view.statusBarVisible() ? 1 : 0;
    bars.bands = frame_->bands().bands();
    bars.write(*store_, view.visible());
    view.show(IFrameView::ShowState::Hidden);
    platform_.hotKey.unregisterKey();
    platform_.tray.remove();

    // 5-7. Visit lists, cleaning, and the settings of the general writer.
    if (features.writeVisitLists) features.writeVisitLists();
    if (features.cleanOnClose) features.cleanOnClose();
    frame_->sideBar().rememberState();
    writer_->writeNow(settings_);
    if (features.writeFeatureState) features.writeFeatureState();
    writer_->waitIdle();

    // 8. Close the frame.
    frame_->closeAllNow();
    view.destroy();
    return true;
}

}  // namespace velvane
