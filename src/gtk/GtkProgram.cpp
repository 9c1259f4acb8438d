/*
 * Builds the GTK side of the browser and wires it in. The constructor creates the engine context,
 * the platform services and the application object. It hands CVelvaneApp a frameCreated hook that
 * attaches the new main frame to the window and fills its parts with GTK dialogs, panels, download
 * handling, engine cleaning and desktop program launching. start runs the application's own start.
 * Only when that says to run does it watch the instance socket, schedule idle processing every 250
 * ms and turn SIGTERM and SIGHUP into the exit sequence. The destructor removes those sources and
 * watches and detaches the window.
 */
#include "gtk/GtkProgram.h"

#include <gio/gdesktopappinfo.h>
#include <glib-unix.h>

#include <csignal>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "favorites/CFavorites.h"
#include "filters/CAdFilters.h"
#include "gtk/AboutDialog.h"
#include "gtk/CleanAllDialog.h"
#include "gtk/CollectorWindow.h"
#include "gtk/FilterDialogs.h"
#include "gtk/FormDataDialog.h"
#include "gtk/GLibLogSink.h"
#include "gtk/GroupDialogs.h"
#include "gtk/LinkListWindow.h"
#include "gtk/OrganizeFavoritesDialog.h"
#include "gtk/PageManagerDialog.h"
#include "gtk/SearchEngineDialog.h"
#include "gtk/SelectLanguageDialog.h"
#include "gtk/SetProxyDialog.h"
#include "gtk/SortSaveDialog.h"
#include "gtk/ToolDialog.h"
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
#include "proxy/CProxy.h"
#include "search/CSearch.h"
#include "search/SearchEngineDialogModel.h"
#include "text/TextFunctions.h"
#include "tools/CCleaning.h"
#include "tools/CDownloads.h"
#include "tools/CExternalTools.h"
#include "tools/CleanAllModel.h"
#include "tools/ExternalPrograms.h"
#include "tools/SelfHandlerCheck.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/SideBar.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CGroups.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"
#include "windows/OptionsController.h"
#include "windows/SessionController.h"

namespace velvane {
namespace {

// The engine's data and cache live under the user folder: a user folder "U/" gives
// "U/engine/data/" and "U/engine/cache/". The extension receives the program folder as its user
// data.
WebKitContext::Options engineOptions(const AppPaths& paths, const GtkProgram::Options& options) {
    WebKitContext::Options engine;
    engine.dataFolder = paths.userFolder + "engine/data/";
    engine.cacheFolder = paths.userFolder + "engine/cache/";
    engine.ephemeral = options.ephemeralEngine;
    engine.extensionFolder = options.extensionFolder;
    engine.extensionUserData = paths.programFolder;
    return engine;
}

// Completion of the history hook's clearing of tracking records. Nothing waits for it, so a
// failure is only logged.
void onEngineRecordsCleared(GObject* manager, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result,
                                                  &error)) {
        Log::warning("Clean History", error ? error->message : "the engine refused");
        g_clear_error(&error);
    }
}

// One cleaning of the engine's data, waited for at exit.
struct EngineClearing {
    // Set by the callback once the engine has answered; ok is read only when this is set.
    bool done = false;
    bool ok = false;
    // The command caption without its ampersands, naming the kind in the log and status text.
    std::string kind;
    // Status bar for a failure that arrives late; nullptr when the caller waits and reads ok
    // itself.
    IFrameView* frame = nullptr;
};

void onEngineDataCleared(GObject* manager, GAsyncResult* result, gpointer data) {
    // Takes back the heap-allocated shared_ptr passed as user data, so it is freed when this
    // returns. The shared state itself lasts as long as clearEngineData still holds it.
    std::unique_ptr<std::shared_ptr<EngineClearing>> holder(
        static_cast<std::shared_ptr<EngineClearing>*>(data));
    EngineClearing& clearing = **holder;
    GError* error = nullptr;
    clearing.ok = webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager),
                                                           result, &error) != FALSE;
    clearing.done = true;
    if (clearing.ok) return;
    Log::warning("Clean " + clearing.kind, error ? error->message : "the engine refused");
    g_clear_error(&error);
    // Only the engine knows it failed, after the command ended: the status bar says so.
    if (clearing.frame)
        clearing.frame->setStatusText(replaceAll(str(ids::CleanKindsNotRun), "%1", clearing.kind));
}

// Does nothing and stays installed. It only makes g_main_context_iteration return every 100 ms, so
// the deadline is checked even when no other event arrives.
gboolean wakeLoop(gpointer) {
    return G_SOURCE_CONTINUE;
}

// Clears the engine's cache or cookies; with wait, returns once the engine finished, or after a
// few seconds at most so that the exit never hangs on it.
bool clearEngineData(WebKitWebsiteDataManager* manager, CCleaning::EngineData which, bool wait,
                     IFrameView* frame) {
    const bool cache = which == CCleaning::EngineData::Cache;
    const auto types = cache ? WebKitWebsiteDataTypes(WEBKIT_WEBSITE_DATA_MEMORY_CACHE |
                                                      WEBKIT_WEBSITE_DATA_DISK_CACHE)
                             : WEBKIT_WEBSITE_DATA_COOKIES;
    auto clearing = std::make_shared<EngineClearing>();
    // Ampersands that mark the menu accelerator are removed before the caption appears in
    // messages.
    std::string caption(commandCaption(cache ? cmd::CleanCache : cmd::CleanCookies));
    std::erase(caption, '&');
    clearing->kind = caption;
    // A waiting caller gets the result as a return value, so no status message is shown for it.
    clearing->frame = wait ? nullptr : frame;
    // The callback gets its own copy of the shared_ptr, so the state outlives whichever side
    // finishes first.
    webkit_website_data_manager_clear(manager, types, 0, nullptr, onEngineDataCleared,
                                      new std::shared_ptr<EngineClearing>(clearing));
    if (!wait) return true;
    // 5 × 1000000 = 5000000 µs. With the 100 ms waker, the loop notices the deadline within about
    // a tenth of a second.
    constexpr gint64 kLongestWaitMicros = 5 * G_USEC_PER_SEC;
    const gint64 deadline = g_get_monotonic_time() + kLongestWaitMicros;
    const guint waker = g_timeout_add(100, wakeLoop, nullptr);
    while (!clearing->done && g_get_monotonic_time() < deadline)
        g_main_context_iteration(nullptr, TRUE);
    g_source_remove(waker);
    if (!clearing->done) Log::warning("Clean " + clearing->kind, "the engine did not answer");
    // A timeout returns false, just as a failure does.
    return clearing->done && clearing->ok;
}

// The desktop's editor for web pages: a program for HTML files that calls itself a text editor
// or a web development tool (the browsers that also open HTML files are no editors).
// The desktop's programs for a type; editorsOnly keeps the text and web editors.
std::vector<ExternalPrograms::DesktopProgram> desktopPrograms(const char* type, bool editorsOnly) {
    // Programs GIO lists for the MIME type, in its order, skipping entries that are not desktop
    // files and this browser. With editorsOnly, an entry stays only if its Categories text
    // contains TextEditor or WebDevelopment.
    std::vector<ExternalPrograms::DesktopProgram> programs;
    GList* apps = g_app_info_get_all_for_type(type);
    for (GList* it = apps; it; it = it->next) {
        auto* app = G_APP_INFO(it->data);
        if (!G_IS_DESKTOP_APP_INFO(app)) continue;
        const char* id = g_app_info_get_id(app);
        // Never this browser itself.
        if (!id || std::string(id) == SelfHandlerCheck::kDesktopId) continue;
        if (editorsOnly) {
            const char* categories = g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(app));
            const std::string list = categories ? categories : "";
            if (list.find("TextEditor") == std::string::npos &&
                list.find("WebDevelopment") == std::string::npos)
                continue;
        }
        const char* name = g_app_info_get_display_name(app);
        // The display name falls back to the desktop id.
        programs.push_back({id, name ? name : id});
    }
    // Frees the list and the reference each of its entries holds.
    g_list_free_full(apps, g_object_unref);
    return programs;
}

// Without a chosen editor id, the first editor desktopPrograms finds is used. Returns false when
// there is none, when the id names no desktop entry, or when the launch fails.
bool openInHtmlEditor(const std::string& path, const std::string& editorId) {
    std::string id = editorId;
    if (id.empty()) {
        const auto editors = desktopPrograms("text/html", true);
        if (editors.empty()) return false;
        id = editors.front().id;
    }
    GDesktopAppInfo* editor = g_desktop_app_info_new(id.c_str());
    if (!editor) return false;
    GFile* file = g_file_new_for_path(path.c_str());
    // A one-element list built on the stack, so only the file needs unreferencing afterwards.
    GList files = {file, nullptr, nullptr};
    const bool started = g_app_info_launch(G_APP_INFO(editor), &files, nullptr, nullptr) != FALSE;
    g_object_unref(file);
    g_object_unref(editor);
    return started;
}

// Launches a desktop entry by id, with no files; false when the id is unknown or the launch fails.
bool startDesktopProgram(const std::string& id) {
    GDesktopAppInfo* program = g_desktop_app_info_new(id.c_str());
    if (!program) return false;
    const bool started = g_app_info_launch(G_APP_INFO(program), nullptr, nullptr, nullptr) != FALSE;
    g_object_unref(program);
    return started;
}

// Returning CONTINUE keeps the signal source, so a later signal runs the sequence again; the
// destructor removes the source.
gboolean onTerminate(gpointer data) {
    // The session is ending: the exit sequence runs without its questions.
    static_cast<CVelvaneApp*>(data)->exitSequence(true);
    return G_SOURCE_CONTINUE;
}

}  // namespace

// Each initialiser uses members set before it: the engine context needs paths_, and engines_ needs
// the context. An empty instance folder falls back to InstanceChannel's default.
GtkProgram::GtkProgram(const Options& options)
    : paths_(CVelvaneApp::pathsFor(options.programFolder)),
      engineContext_(engineOptions(paths_, options)),
      engines_(engineContext_),
      platformValues_(paths_.userFolder + "Platform.ini"),
      instanceFolder_(options.instanceFolder.empty() ? InstanceChannel::defaultFolder()
                                                     : options.instanceFolder) {
    // Failures that handlers survive go to GLib's log (domain "velvane").
    static GLibLogSink logSink;
    // A function-local static, so the sink stays valid for log calls made while a GtkProgram is
    // torn down.
    Log::setSink(&logSink);
    // A window destroyed underneath a request must not end the program.
    XErrorTrap::install();
    // The dialogs get the main window as their parent before any of them can run.
    dialogs_.setParent(&window_.window());
    // PlatformServices bundles references to these members. It is built before app_, which
    // receives it, and the members must outlive it.
    platform_ = std::make_unique<PlatformServices>(
        PlatformServices{scheduler_, clock_, shell_, clipboard_, keys_, dialogs_, platformValues_,
                         sound_, systemFigures_, screen_, tray_, hotKey_, engines_, window_,
                         engineContext_, listFetcher_, background_});

    CVelvaneApp::UiHooks ui;
    // Until the frame exists, the language dialog has no parent window.
    ui.selectLanguage = [this] {
        return SelectLanguageDialog::run(frameUp_ ? &window_.window() : nullptr,
                                         paths_.languageFolder, app_->store());
    };
    // Runs once the application has made its main frame. From then on the frame's parts reach the
    // GTK dialogs and windows through the hooks set here. The language hook is captured by value
    // so the frame gets the same function.
    ui.frameCreated = [this, select = ui.selectLanguage](CMainFrame& frame) {
        window_.attach(frame);
        frameUp_ = true;
        frame.popupTrayMenuHook = [this] { window_.popupTrayMenu(); };
        frame.popupDragMenuHook = [this](const std::vector<MenuItem>& menu) {
            window_.popupDragMenu(menu);
        };
        MouseGestures::Hooks& mouse = frame.mouse().hooks;
        // Only a view drawn by the WebKit engine has a widget to draw the trail on; with any other
        // view no trail starts.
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
        frame.proxy().setNetwork(&networkProxy_);
        frame.proxy().dialogs.setProxy = [this](SetProxyDialogModel& model) {
            return SetProxyDialog::run(&window_.window(), model, dialogs_);
        };
        frame.proxy().dialogs.chooseCategory = [this](const std::vector<std::string>& names,
                                                      bool offerClean) {
            return SetProxyDialog::chooseCategory(&window_.window(), names, offerClean);
        };
        frame.search().engineDialog = [this](SearchEngineDialogModel& model) {
            return SearchEngineDialog::run(&window_.window(), model, dialogs_);
        };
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
        addFavoritesPanel(frame);
        // Made here, not in the constructor, because it reports into the frame's own download
        // list.
        downloads_ = std::make_unique<GtkDownloads>(engineContext_.context(), frame.downloads(),
                                                    &window_.window());
        // Finds the window whose WebKit view the download came from and tells the window manager;
        // a view that belongs to no window is ignored.
        downloads_->pageBecameDownload = [&frame](WebKitWebView* view) {
            CWindowManager& windows = frame.windows();
            for (const auto& window : windows.allWindows()) {
                const auto* engine = dynamic_cast<WebKitPageEngine*>(&window->view().engine());
                if (engine && engine->webView() == view) {
                    windows.pageBecameDownload(window.get());
                    return;
                }
            }
        };
        frame.cleaning().operations.engineData = [this](CCleaning::EngineData which, bool wait) {
            // &window_ is the frame view that shows the status message for a failure the engine
            // reports after the command has ended.
            return clearEngineData(engineContext_.dataManager(), which, wait, &window_);
        };
        addExternalTools(frame);
        frame.programs().hooks.htmlEditor = &openInHtmlEditor;
        frame.programs().hooks.htmlEditors = [] { return desktopPrograms("text/html", true); };
        frame.programs().hooks.mailPrograms = [] {
            return desktopPrograms("x-scheme-handler/mailto", false);
        };
        frame.programs().hooks.startProgram = &startDesktopProgram;
        // Starts the desktop's default program for vCard files; false when none is set or it does
        // not start.
        frame.programs().hooks.openAddressBook = [] {
            GAppInfo* contacts = g_app_info_get_default_for_type("text/x-vcard", FALSE);
            if (!contacts) return false;
            const bool started = g_app_info_launch(contacts, nullptr, nullptr, nullptr) != FALSE;
            g_object_unref(contacts);
            return started;
        };
        frame.cleaning().dialog = [this](CleanAllModel& model) {
            return CleanAllDialog::run(&window_.window(), model);
        };
        // Asks GTK whether the main window has the focus.
        frame.chrome().hooks.frameActive = [this] { return window_.window().is_active(); };
        frame.chrome().hooks.secureIconChanged = [this](bool secure) {
            window_.showSecureIcon(secure);
        };
        // The address and search edits are the only text entries of the main window itself.
        frame.chrome().hooks.editHasFocus = [this] {
            return dynamic_cast<Gtk::Entry*>(window_.window().get_focus()) != nullptr;
        };
    };
    // When the window goes, the side panels are detached, and finished_ stops the idle timer at
    // its next pass.
    window_.onDestroyed = [this] {
        if (historyPanel_) historyPanel_->detach();
        if (favoritesPanel_) favoritesPanel_->detach();
        finished_ = true;
    };
    // Made last, because the hooks above capture this and use the members already built.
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

// The panel is refilled when the side bar shows it, and while it is shown, each history change
// asks for a refill through refillSoon.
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

// The panel reloads when the side bar shows it, and on request only while it is the panel shown.
void GtkProgram::addFavoritesPanel(CMainFrame& frame) {
    using Panel = IFrameView::SidePanel;
    favoritesPanel_ = std::make_unique<FavoritesPanel>(frame);
    window_.sideBarArea().addPanel(Panel::Favorites, *favoritesPanel_, str(ids::SideBarFavorites));
    frame.sideBar().whenShown(Panel::Favorites, [this] { favoritesPanel_->reload(); });
    frame.favorites().views.reloadSidePanel = [this, &frame] {
        if (frame.sideBar().current() == Panel::Favorites) favoritesPanel_->reload();
    };
    frame.favorites().dialogs.organize = [this, &frame] {
        OrganizeFavoritesDialog::run(&window_.window(), frame);
    };
}

// Tools start as tracked processes, so they can later be asked to close. The toolbar sends its
// buttons' commands to the frame and is rebuilt whenever the tool list changes. externalToolBar_
// points at the band the window now owns.
void GtkProgram::addExternalTools(CMainFrame& frame) {
    CExternalTools& tools = frame.externalTools();
    tools.hooks.startTracked = [this](const std::vector<std::string>& argv,
                                      const std::string& folder) {
        return toolProcesses_.start(argv, folder);
    };
    tools.hooks.askToClose = [this](int pid) { toolProcesses_.askToClose(pid); };
    auto bar = std::make_unique<ExternalToolBar>(tools, [&frame](int id) { frame.onCommand(id); });
    externalToolBar_ = bar.get();
    window_.addBand(cmd::ExternalToolbar, std::move(bar));
    tools.hooks.listChanged = [this] { externalToolBar_->rebuild(); };
    tools.hooks.dialog = [this](ToolDialogModel& model) {
        return ToolDialog::run(&window_.window(), dialogs_, model);
    };
}

GtkProgram::~GtkProgram() {
    // Removes the SIGTERM and SIGHUP sources so that onTerminate is never called with an
    // application that is gone.
    for (unsigned source : sources_) g_source_remove(source);
    // Watches outliving the program would call into it after it is gone.
    for (sigc::connection& connection : connections_) connection.disconnect();
    // The window outlives the application object (a member made before it): its views must not
    // reach into the frame's parts once those are gone.
    window_.detach();
}

// The socket watch, the idle timer and the signal sources are added only when the application runs
// here; any other start result returns at once.
CVelvaneApp::StartResult GtkProgram::start(const CommandLine& line) {
    const auto result = app_->start(line, paths_.programFolder, instanceFolder_);
    if (result != CVelvaneApp::StartResult::Run) return result;

    // A negative socket means there is no instance channel to listen on.
    if (const int socket = app_->instanceSocket(); socket >= 0) {
        connections_.push_back(Glib::signal_io().connect(
            [this](Glib::IOCondition) {
                // A broken request must not end the running instance.
                guard("instance request", [this] { app_->handleInstanceRequest(); });
                // Returning true keeps the watch after each request.
                return true;
            },
            socket, Glib::IO_IN));
    }
    // The application's idle processing: a requested settings save runs on its next pass.
    connections_.push_back(Glib::signal_timeout().connect(
        [this] {
            app_->onIdle();
            // The timer removes itself once the window has been destroyed.
            return !finished_;
        },
        250));
    // app_ is the data onTerminate calls exitSequence on.
    sources_.push_back(g_unix_signal_add(SIGTERM, onTerminate, app_.get()));
    sources_.push_back(g_unix_signal_add(SIGHUP, onTerminate, app_.get()));
    return result;
}

// Zero while there is no application or no frame yet.
std::size_t GtkProgram::pageWindowCount() {
    CMainFrame* frame = app_ ? app_->frame() : nullptr;
    return frame ? frame->windows().allWindows().size() : 0;
}

}  // namespace velvane
