#include "gtk/GtkProgram.h"

#include <glib-unix.h>

#include <csignal>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "filters/CAdFilters.h"
#include "gtk/AboutDialog.h"
#include "gtk/CollectorWindow.h"
#include "gtk/FilterDialogs.h"
#include "gtk/FormDataDialog.h"
#include "gtk/GLibLogSink.h"
#include "gtk/GroupDialogs.h"
#include "gtk/LinkListWindow.h"
#include "gtk/PageManagerDialog.h"
#include "gtk/SelectLanguageDialog.h"
#include "gtk/SortSaveDialog.h"
#include "gtk/WebKitPageEngine.h"
#include "gtk/XErrorTrap.h"
#include "gtk/options/OptionsDialog.h"
#include "history/HistoryFeature.h"
#include "mouse/MouseGestures.h"
#include "pagedata/CCollectors.h"
#include "pagedata/CFormData.h"
#include "pagedata/LinkList.h"
#include "pagedata/PageSaving.h"
#include "platform/Guard.h"
#include "ui/SideBar.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CGroups.h"
#include "windows/CMainFrame.h"
#include "windows/OptionsController.h"
#include "windows/SessionController.h"

namespace velvane {
namespace {

WebKitContext::Options engineOptions(const AppPaths& paths, const GtkProgram::Options& options) {
    WebKitContext::Options engine;
    engine.dataFolder = paths.userFolder + "engine/data/";
    engine.cacheFolder = paths.userFolder + "engine/cache/";
    engine.ephemeral = options.ephemeralEngine;
    engine.extensionFolder = options.extensionFolder;
    engine.extensionUserData = paths.programFolder;
    return engine;
}

void onEngineRecordsCleared(GObject* manager, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result,
                                                  &error)) {
        Log::warning("Clean History", error ? error->message : "the engine refused");
        g_clear_error(&error);
    }
}

gboolean onTerminate(gpointer data) {
    // The session is ending: the exit sequence runs without its questions.
    static_cast<CVelvaneApp*>(data)->exitSequence(true);
    return G_SOURCE_CONTINUE;
}

}  // namespace

GtkProgram::GtkProgram(const Options& options)
    : paths_(CVelvaneApp::pathsFor(options.programFolder)),
      engineContext_(engineOptions(paths_, options)),
      engines_(engineContext_),
      platformValues_(paths_.userFolder + "Platform.ini"),
      instanceFolder_(options.instanceFolder.empty() ? InstanceChannel::defaultFolder()
                                                     : options.instanceFolder) {
    // Failures that handlers survive go to GLib's log (domain "velvane").
    static GLibLogSink logSink;
    Log::setSink(&logSink);
    // A window destroyed underneath a request must not end the program.
    XErrorTrap::install();
    dialogs_.setParent(&window_.window());
    platform_ = std::make_unique<PlatformServices>(PlatformServices{
        scheduler_, clock_, shell_, clipboard_, keys_, dialogs_, platformValues_, sound_,
        systemFigures_, screen_, tray_, hotKey_, engines_, window_, engineContext_});

    CVelvaneApp::UiHooks ui;
    ui.selectLanguage = [this] {
        return SelectLanguageDialog::run(frameUp_ ? &window_.window() : nullptr,
                                         paths_.languageFolder, app_->store());
    };
    ui.frameCreated = [this, select = ui.selectLanguage](CMainFrame& frame) {
        window_.attach(frame);
        frameUp_ = true;
        frame.popupTrayMenuHook = [this] { window_.popupTrayMenu(); };
        frame.popupDragMenuHook = [this](const std::vector<MenuItem>& menu) {
            window_.popupDragMenu(menu);
        };
        MouseGestures::Hooks& mouse = frame.mouse().hooks;
        mouse.trailStart = [this](CFixedHtmlView& view, int x, int y) {
            if (auto* engine = dynamic_cast<WebKitPageEngine*>(&view.engine()))
                window_.gestureTrail().start(*Glib::wrap(engine->widget()), x, y);
        };
        mouse.trailPoint = [this](int x, int y) { window_.gestureTrail().extend(x, y); };
        mouse.trailEnd = [this] { window_.gestureTrail().finish(); };
        frame.selectLanguageHook = select;
        frame.showAboutHook = [this] {
            AboutDialog::run(&window_.window(), paths_.resourceFolder);
        };
        frame.collectors().setViewFactory([this](CCollectors& collectors) {
            return std::make_unique<CollectorWindow>(collectors, &window_.window());
        });
        frame.linkList().setViewFactory([this](LinkList& list) {
            return std::make_unique<LinkListWindow>(list, &window_.window());
        });
        frame.pageSaving().setSortSaveDialog(
            std::make_unique<SortSaveDialog>(&window_.window(), *platform_));
        frame.filters().setDialogs(std::make_unique<FilterDialogs>(&window_.window()));
        frame.formData().hooks().dialog = [this](FormDataDialogModel& model) {
            return FormDataDialog::run(&window_.window(), model);
        };
        frame.filters().hooks.requestSettingsSave = [this] { app_->writer().requestSave(); };
        frame.options().setDialog(std::make_unique<OptionsDialog>(&window_.window()));
        frame.sessions().setView(std::make_unique<PageManagerDialog>(
            &window_.window(), frame.paths().skinFolder, frame.settings().skinName));
        frame.groups().dialogs.urlInGroup = [this](UrlInGroupModel& model) {
            return GroupDialogs::runUrlInGroup(&window_.window(), model);
        };
        frame.groups().dialogs.saveAsGroup = [this](SaveAsGroupModel& model) {
            return GroupDialogs::runSaveAsGroup(&window_.window(), model);
        };
        frame.groups().dialogs.setGroups = [this](SetGroupsModel& model) {
            return GroupDialogs::runSetGroups(&window_.window(), model);
        };
        frame.history().hooks.clearEngineRecords = [this] {
            // The engine keeps no visited-page list of its own to clear; what it has of the
            // kind is its record of the sites visited (tracking prevention statistics).
            webkit_website_data_manager_clear(engineContext_.dataManager(), WEBKIT_WEBSITE_DATA_ITP,
                                              0, nullptr, onEngineRecordsCleared, nullptr);
        };
        addHistoryPanel(frame);
        frame.chrome().hooks.frameActive = [this] { return window_.window().is_active(); };
        frame.chrome().hooks.secureIconChanged = [this](bool secure) {
            window_.showSecureIcon(secure);
        };
        // The address and search edits are the only text entries of the main window itself.
        frame.chrome().hooks.editHasFocus = [this] {
            return dynamic_cast<Gtk::Entry*>(window_.window().get_focus()) != nullptr;
        };
    };
    window_.onDestroyed = [this] {
        if (historyPanel_) historyPanel_->detach();
        finished_ = true;
    };
    app_ = std::make_unique<CVelvaneApp>(*platform_, ui);
    // The filter lists and scripts come with the delayed initialisation; the switches the
    // master filter switch remembers are written at exit.
    app_->features.loadFilters = [this] {
        if (CMainFrame* frame = app_->frame()) frame->filters().load();
    };
    app_->features.writeFeatureState = [this] {
        if (CMainFrame* frame = app_->frame()) frame->filters().rememberSwitches();
    };
}

void GtkProgram::addHistoryPanel(CMainFrame& frame) {
    using Panel = IFrameView::SidePanel;
    historyPanel_ = std::make_unique<HistoryPanel>(frame.history());
    window_.sideBarArea().addPanel(Panel::History, *historyPanel_, str(ids::SideBarHistory));
    frame.sideBar().whenShown(Panel::History, [this] { historyPanel_->refill(); });
    // Visits, titles, deletions and Clean History reach an open panel; a closed one reads the
    // history when it opens.
    frame.history().onChanged = [this, &frame] {
        if (frame.sideBar().current() == Panel::History) historyPanel_->refillSoon();
    };
}

GtkProgram::~GtkProgram() {
    for (unsigned source : sources_) g_source_remove(source);
    // Watches outliving the program would call into it after it is gone.
    for (sigc::connection& connection : connections_) connection.disconnect();
}

CVelvaneApp::StartResult GtkProgram::start(const CommandLine& line) {
    const auto result = app_->start(line, paths_.programFolder, instanceFolder_);
    if (result != CVelvaneApp::StartResult::Run) return result;

    if (const int socket = app_->instanceSocket(); socket >= 0) {
        connections_.push_back(Glib::signal_io().connect(
            [this](Glib::IOCondition) {
                // A broken request must not end the running instance.
                guard("instance request", [this] { app_->handleInstanceRequest(); });
                return true;
            },
            socket, Glib::IO_IN));
    }
    // The application's idle processing: a requested settings save runs on its next pass.
    connections_.push_back(Glib::signal_timeout().connect(
        [this] {
            app_->onIdle();
            return !finished_;
        },
        250));
    sources_.push_back(g_unix_signal_add(SIGTERM, onTerminate, app_.get()));
    sources_.push_back(g_unix_signal_add(SIGHUP, onTerminate, app_.get()));
    return result;
}

}  // namespace velvane
