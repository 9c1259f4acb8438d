#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CVelvaneApp.h"
#include "app/settings/IniPlatformValues.h"
#include "gtk/ExternalToolBar.h"
#include "gtk/FavoritesPanel.h"
#include "gtk/GtkClipboard.h"
#include "gtk/GtkClock.h"
#include "gtk/GtkDialogs.h"
#include "gtk/GtkDownloads.h"
#include "gtk/GtkHotKey.h"
#include "gtk/GtkModifierKeys.h"
#include "gtk/GtkScheduler.h"
#include "gtk/GtkScreenMetrics.h"
#include "gtk/GtkShell.h"
#include "gtk/GtkSound.h"
#include "gtk/GtkTrayIcon.h"
#include "gtk/HistoryPanel.h"
#include "gtk/MainWindow.h"
#include "gtk/ThreadBackgroundWork.h"
#include "gtk/ToolProcesses.h"
#include "gtk/WebKitContext.h"
#include "gtk/WebKitListFetcher.h"
#include "gtk/WebKitNetworkProxy.h"
#include "gtk/WebKitPageEngineFactory.h"
#include "platform/ProcSystemFigures.h"

namespace velvane {

// The whole program on the toolkit: the platform services, the application object and the main
// window, wired together. main() runs one; GUI tests run one inside the test process.
class GtkProgram {
  public:
    struct Options {
        std::string programFolder;
        std::string instanceFolder;    // empty: the user's runtime folder
        bool ephemeralEngine = false;  // keep no cookies or cache on disk
        std::string extensionFolder;   // empty: lib/ beside the executable
    };

    explicit GtkProgram(const Options& options);
    ~GtkProgram();
    GtkProgram(const GtkProgram&) = delete;
    GtkProgram& operator=(const GtkProgram&) = delete;

    // Runs the start-up sequence and connects the main loop's watches. The caller runs the loop
    // (Gtk::Main::run) when the result is Run.
    CVelvaneApp::StartResult start(const CommandLine& line);

    CVelvaneApp& app() { return *app_; }
    MainWindow& window() { return window_; }
    GtkDialogs& dialogs() { return dialogs_; }
    // True once the exit sequence closed the frame.
    bool finished() const { return finished_; }
    // The History side bar's panel, once the main frame exists.
    HistoryPanel* historyPanel() { return historyPanel_.get(); }
    FavoritesPanel* favoritesPanel() { return favoritesPanel_.get(); }
    // The engine's downloads and the Downloads window, once the main frame exists.
    GtkDownloads* downloads() { return downloads_.get(); }
    // The external tool bar, once the main frame exists.
    ExternalToolBar* externalToolBar() { return externalToolBar_; }
    // Every page window, hidden ones included; 0 before the main frame exists.
    std::size_t pageWindowCount();

  private:
    void addHistoryPanel(CMainFrame& frame);
    void addFavoritesPanel(CMainFrame& frame);
    void addExternalTools(CMainFrame& frame);

    AppPaths paths_;
    WebKitContext engineContext_;
    WebKitPageEngineFactory engines_;
    WebKitNetworkProxy networkProxy_{engineContext_.dataManager()};
    GtkScheduler scheduler_;
    GtkClock clock_;
    GtkShell shell_;
    GtkClipboard clipboard_;
    GtkModifierKeys keys_;
    GtkDialogs dialogs_;
    IniPlatformValues platformValues_;
    GtkSound sound_;
    ProcSystemFigures systemFigures_;
    GtkScreenMetrics screen_;
    GtkTrayIcon tray_;
    GtkHotKey hotKey_;
    WebKitListFetcher listFetcher_{engineContext_.context()};
    ThreadBackgroundWork background_;
    MainWindow window_;
    // Outlives the application object, whose history calls it.
    std::unique_ptr<HistoryPanel> historyPanel_;
    std::unique_ptr<FavoritesPanel> favoritesPanel_;
    // The processes the external tools' auto start began.
    ToolProcesses toolProcesses_;
    std::unique_ptr<PlatformServices> platform_;
    std::unique_ptr<CVelvaneApp> app_;
    // Goes before the application object, whose downloads it reports to.
    std::unique_ptr<GtkDownloads> downloads_;
    // Kept by the main window's layout.
    ExternalToolBar* externalToolBar_ = nullptr;
    std::string instanceFolder_;
    std::vector<unsigned> sources_;
    std::vector<sigc::connection> connections_;
    bool frameUp_ = false;
    bool finished_ = false;
};

}  // namespace velvane
