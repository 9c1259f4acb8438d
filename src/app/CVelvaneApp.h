#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/HideShowToggle.h"
#include "app/InstanceChannel.h"
#include "app/SaveProblemNotice.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "app/settings/GeneralSettingsWriter.h"
#include "app/settings/SettingsStore.h"
#include "platform/PlatformServices.h"

namespace velvane {

class CMainFrame;

// The application object: start-up, the hand-off between instances, the delayed initialisation and
// the exit sequence.
class CVelvaneApp {
  public:
    enum class StartResult {
        Run,          // the main frame is up: run the main loop
        EndSuccess,   // a switch that ends at once
        EndHandedOff  // the argument went to the running instance (or it was brought forward)
    };

    // What the toolkit offers the start-up beyond the platform services.
    struct UiHooks {
        // Shows the "Select Language" dialog; true when it was confirmed.
        std::function<bool()> selectLanguage;
        // The main frame exists and its window is about to be created.
        std::function<void(CMainFrame&)> frameCreated;
    };

    // Steps of later features, called at their places in start-up and exit. Empty ones are skipped.
    // The start-up ones answer how many pages they opened or offered: none opens the home page.
    struct FeatureHooks {
        std::function<int()> lastVisitPageCount;
        std::function<void()> showPageManagerLastVisit;
        std::function<int()> reopenLastVisit;
        std::function<int(const std::string& folder)> openStartFolder;
        std::function<int(const std::string& groupFile)> openGroup;
        std::function<void()> loadFilters;
        std::function<void()> loadAliases;
        std::function<void()> delayedSettings;
        std::function<int()> engineDownloadsInProgress;
        std::function<void()> saveToolWindowPositions;
        std::function<void()> writeVisitLists;
        std::function<void()> cleanOnClose;
        std::function<void()> writeFeatureState;
        std::function<bool()> monitorVisible;
    };

    CVelvaneApp(PlatformServices& platform, UiHooks ui);
    ~CVelvaneApp();
    CVelvaneApp(const CVelvaneApp&) = delete;
    CVelvaneApp& operator=(const CVelvaneApp&) = delete;

    FeatureHooks features;

    // The folder of the executable, or what VELVANE_PROGRAM_FOLDER names.
    static std::string locateProgramFolder(const char* argv0);
    // Loads the language the user chose, for texts shown before any start-up (--help); changes
    // no file.
    static void useLanguageOfSettings(const std::string& programFolder);

    // The paths for a program folder: User/ and groups/ live beside the program when its folder
    // can be written, else in the user's data folder.
    static AppPaths pathsFor(const std::string& programFolder);

    // The whole start-up sequence. instanceFolder holds the instance marker and hand-off socket.
    StartResult start(const CommandLine& line, const std::string& programFolder,
                      const std::string& instanceFolder);

    // The socket the running instance listens on for hand-offs (-1 when none); the toolkit watches
    // it and calls handleInstanceRequest when it is readable.
    int instanceSocket() const { return instanceSocket_; }
    void handleInstanceRequest();

    // Opens a hand-off argument as the running instance does (a ".url" file opens its URL).
    void openArgument(const std::string& argument, bool activate);

    void delayedInitialisation();
    // Whether the delayed initialisation has run (lists, timers and the collector loaded).
    bool delayedInitialisationDone() const { return delayedInitialisationDone_; }
    HideShowToggle& hideShow() { return *hideShow_; }
    // The application's idle processing: runs the general writer when a save was requested.
    void onIdle();

    // The exit sequence. sessionEnding skips the questions. False when the user cancelled.
    bool exitSequence(bool sessionEnding);
    // Re-registers the hot key with a new combination, as the option page's Update does.
    void updateHotKey(int modifiers, int virtualKey);

    const AppPaths& paths() const { return paths_; }
    AppSettings& settings() { return settings_; }
    SettingsStore& store() { return *store_; }
    GeneralSettingsWriter& writer() { return *writer_; }
    CMainFrame* frame() { return frame_.get(); }
    bool firstInstance() const { return firstInstance_; }
    int trayIconId() const { return trayIconId_; }

  private:
    void fixPaths(const std::string& programFolder);
    void copyDefaultFiles(std::initializer_list<const char*> names);
    void readLanguage();
    bool handOff(const CommandLine& line, InstanceChannel& channel);
    void runStartupAction(const CommandLine& line);
    // Whether the crash recovery offered any page.
    bool recoverFromCrash();
    // Offers the last visit list in the Page Manager; false when it holds nothing to offer.
    bool offerLastVisit();
    // The options dialog's hot key, tray icon, language and settings-save hooks.
    void connectOptions();
    void registerHotKey();
    void showTrayIcon();

    PlatformServices& platform_;
    UiHooks ui_;
    AppPaths paths_;
    AppSettings settings_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<GeneralSettingsWriter> writer_;
    std::unique_ptr<InstanceChannel> channel_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<HideShowToggle> hideShow_;
    std::unique_ptr<SaveProblemNotice> saveProblem_;
    int instanceSocket_ = -1;
    bool firstInstance_ = true;
    bool exitAfterLoad_ = false;
    bool exited_ = false;
    bool delayedInitialisationDone_ = false;
    int trayIconId_ = 0;
};

}  // namespace velvane
