/*
 * Helpers for the GUI tests: GTK comes up once for the test program, and every wait runs the
 * default main loop until a condition holds or a timeout passes. Widgets are found by a
 * depth-first walk, dialogs are answered from a polling timer, and synthetic pointer and key
 * events are delivered straight to a widget. Page scripts and extension pings are awaited through
 * the same loop. RecordingEngineEvents turns each engine callback into an EngineEvent in arrival
 * order, and OffscreenHost gives a widget a realized window off the screen. The engine context and
 * the ping counter are static and shared by all tests.
 */
#include "GuiTestSupport.h"

#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/dialog.h>
#include <gtkmm/main.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/window.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <sstream>
#include <thread>

#include "HandlerFailureCheck.h"
#include "gtk/WebKitContext.h"

namespace velvane::gui {

namespace {

// GTK (and gtkmm's wrappers) come up once for the whole test program.
class GtkEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // Without a display GTK cannot start, and this failure in SetUp is reported for the whole
        // program instead of each test failing on its own.
        if (!gtk_init_check(nullptr, nullptr)) {
            FAIL() << "no display: run the GUI tests under xvfb-run -a";
        }
        // This prepares gtkmm's wrapper system without creating a Gtk::Main, so C++ wrappers and
        // the dynamic_casts below work on widgets.
        Gtk::Main::init_gtkmm_internals();
        // Here rather than at static start: after the command line chose the printer.
        HandlerFailureCheck::install();
    }
};

// This registers the environment during static initialization, before main runs the tests; gtest
// takes ownership of the object.
[[maybe_unused]] ::testing::Environment* const gtkEnvironment =
    ::testing::AddGlobalTestEnvironment(new GtkEnvironment);

// Builds one record; unused trailing fields stay empty or 0, so a TitleChange keeps first and
// second at 0.
EngineEvent event(std::string kind, std::string text = {}, std::string detail = {}, long first = 0,
                  long second = 0) {
    EngineEvent recorded;
    recorded.kind = std::move(kind);
    recorded.text = std::move(text);
    recorded.detail = std::move(detail);
    recorded.first = first;
    recorded.second = second;
    return recorded;
}

}  // namespace

// Returns the first match in the depth-first order of findWidget, so the topmost of several
// widgets sharing a name wins.
Gtk::Widget* findNamed(Gtk::Widget& root, const std::string& name) {
    return findWidget(root, [&name](Gtk::Widget& widget) { return widget.get_name() == name; });
}

// Pre-order depth-first: root, then a menu item's submenu (not a container child of the item),
// then container children in order; the first hit ends the whole walk.
Gtk::Widget* findWidget(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& wanted) {
    if (wanted(root)) return &root;
    if (auto* item = dynamic_cast<Gtk::MenuItem*>(&root); item && item->get_submenu())
        if (Gtk::Widget* found = findWidget(*item->get_submenu(), wanted)) return found;
    if (auto* container = dynamic_cast<Gtk::Container*>(&root))
        for (Gtk::Widget* child : container->get_children())
            if (Gtk::Widget* found = findWidget(*child, wanted)) return found;
    return nullptr;
}

// Polls done() between non-blocking loop iterations, so it also works inside a nested or modal
// loop.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Asking once more at the deadline lets a condition that became true during the last
        // iteration count; a zero timeout still checks twice.
        if (std::chrono::steady_clock::now() >= deadline) return done();
        // When no source was ready, a 2 ms sleep keeps the loop from spinning a core.
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Polls every 50 ms from the default context, so it also fires inside a modal dialog's own run
// loop.
void answerDialogWhenShown(std::function<bool(Gtk::Dialog&)> matches,
                           std::function<void(Gtk::Dialog&)> act, int response) {
    Glib::signal_timeout().connect(
        [matches = std::move(matches), act = std::move(act), response] {
            for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                auto* dialog = dynamic_cast<Gtk::Dialog*>(window);
                if (!dialog || !dialog->get_visible() || !matches(*dialog)) continue;
                try {
                    act(*dialog);
                } catch (const std::exception& error) {
                    // An exception must not unwind through the GLib callback; it becomes a
                    // non-fatal failure and the dialog is still answered, so its loop ends.
                    ADD_FAILURE() << error.what();
                }
                dialog->response(response);
                // Returning false removes the timer after one dialog; true keeps polling while
                // none matches.
                return false;
            }
            return true;
        },
        50);
}

bool waitForPostedWork() {
    // The program posts its work as idle work of this priority, run in the order posted.
    bool ran = false;
    // The marker is queued behind idle work of the same priority, so its run shows that earlier
    // work has run.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        +[](gpointer data) {
            *static_cast<bool*>(data) = true;
            // The marker runs only once.
            return G_SOURCE_REMOVE;
        },
        &ran, nullptr);
    return waitUntil([&] { return ran; });
}

bool waitForPointerTarget(GtkWidget* webView, double x, double y, PointerTarget target) {
    struct Seen {
        PointerTarget target;
        bool found = false;
    } seen{target};
    auto onTarget = +[](WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer data) {
        auto* seen = static_cast<Seen*>(data);
        // The flag latches: a later hit of another kind cannot clear it.
        seen->found = seen->found || (seen->target == PointerTarget::Link
                                          ? webkit_hit_test_result_context_is_link(hit)
                                          : webkit_hit_test_result_context_is_image(hit));
    };
    const gulong handler =
        g_signal_connect(webView, "mouse-target-changed", G_CALLBACK(onTarget), &seen);
    // A motion that arrives before the page is laid out finds nothing; the pointer moves again
    // now and then until the engine names the target.
    auto lastMotion = std::chrono::steady_clock::time_point{};
    const bool found = waitUntil([&] {
        const auto now = std::chrono::steady_clock::now();
        // Motions are resent at most every 50 ms, leaving time for layout between attempts.
        if (!seen.found && now - lastMotion > 50ms) {
            lastMotion = now;
            // A step aside and back makes each round a real change of position at (x, y).
            pointerMotion(webView, x + 1, y);
            pointerMotion(webView, x, y);
        }
        return seen.found;
    });
    // The handler points at seen on this frame, so it must go before the function returns.
    g_signal_handler_disconnect(webView, handler);
    return found;
}

// The selector is spliced between single quotes and must not contain one. For (10, 20) and "#go",
// the result is true when the element at that point is, or lies inside, the first "#go" of the
// document.
bool waitForElementAt(IPageEngine& engine, int x, int y, const std::string& selector) {
    const std::string code = "(function() { var at = document.elementFromPoint(" +
                             std::to_string(x) + ", " + std::to_string(y) +
                             "); return !!at && at.closest('" + selector +
                             "') === document.querySelector('" + selector + "'); })()";
    // script returns JSON text, so a true value arrives as the string "true".
    return waitUntil([&] { return script(engine, code) == "true"; });
}

NavigateRequest navigation(const std::string& url, const std::string& headers) {
    NavigateRequest request;
    request.url = url;
    request.headers = headers;
    return request;
}

std::string script(IPageEngine& engine, const std::string& code) {
    std::string answer;
    bool done = false;
    // The callback writes into locals, so the wait below has to see it run.
    engine.runPageScript(code, [&](bool ok, const std::string& json) {
        answer = ok ? json : "failed: " + json;
        done = true;
    });
    // On timeout this records a failure and returns an empty answer.
    EXPECT_TRUE(waitUntil([&] { return done; })) << code;
    return answer;
}

namespace {

GdkDevice* pointerDevice(GtkWidget* widget) {
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(widget)));
}

// Dispatches synchronously, then frees the event; freeing also drops the window reference each
// builder takes.
bool deliver(GtkWidget* widget, GdkEvent* event) {
    bool taken = gtk_widget_event(widget, event) != FALSE;
    gdk_event_free(event);
    return taken;
}

}  // namespace

bool pointerMotion(GtkWidget* widget, double x, double y) {
    GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
    // The widget must be realized to have a GdkWindow; the event holds its own reference to it.
    motion->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    motion->motion.x = x;
    motion->motion.y = y;
    motion->motion.time = GDK_CURRENT_TIME;
    gdk_event_set_device(motion, pointerDevice(widget));
    return deliver(widget, motion);
}

bool buttonEvent(GtkWidget* widget, GdkEventType type, guint button, double x, double y,
                 guint state) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->button.button = button;
    event->button.x = x;
    event->button.y = y;
    event->button.state = state;
    event->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, pointerDevice(widget));
    return deliver(widget, event);
}

// The motion comes first so the target knows where the pointer is. The release carries the
// button-1 mask because the button is still down at that moment.
void clickAt(GtkWidget* widget, double x, double y) {
    pointerMotion(widget, x, y);
    buttonEvent(widget, GDK_BUTTON_PRESS, 1, x, y);
    buttonEvent(widget, GDK_BUTTON_RELEASE, 1, x, y, GDK_BUTTON1_MASK);
}

// Sends a press only. gdk_event_new zeroes the event, so hardware_keycode stays 0 when no key of
// the keymap gives keyval.
bool keyEvent(GtkWidget* widget, guint keyval, guint state) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->key.keyval = keyval;
    event->key.state = state;
    event->key.time = GDK_CURRENT_TIME;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(
            gdk_keymap_get_for_display(gtk_widget_get_display(widget)), keyval, &keys, &count) &&
        count > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    return deliver(widget, event);
}

WebKitContext& testEngineContext() {
    // Built on the first call and kept until exit, so every test shares one context.
    static std::unique_ptr<WebKitContext> context = [] {
        WebKitContext::Options options;
        options.ephemeral = true;
        options.extensionUserData = WebKitContext::executableFolder();
        return std::make_unique<WebKitContext>(options);
    }();
    return *context;
}

int RecordingEngineEvents::find(const std::string& kind, const std::string& text, int from) const {
    // A negative from counts as 0 and an empty text matches any. With events [TitleChange "a",
    // DocumentComplete, TitleChange "b"], find("TitleChange", "", 1) gives 2.
    for (int i = std::max(from, 0); i < static_cast<int>(events.size()); ++i) {
        const EngineEvent& event = events[static_cast<std::size_t>(i)];
        if (event.kind == kind && (text.empty() || event.text == text)) return i;
    }
    return -1;
}

int RecordingEngineEvents::count(const std::string& kind) const {
    int n = 0;
    for (const auto& event : events) n += event.kind == kind ? 1 : 0;
    return n;
}

std::string RecordingEngineEvents::dump() const {
    std::ostringstream out;
    for (const auto& event : events) {
        out << event.kind << " " << event.text;
        if (!event.detail.empty()) out << " [" << event.detail << "]";
        out << " (" << event.first << ", " << event.second << ")\n";
    }
    return out.str();
}

void RecordingEngineEvents::onBeforeNavigate2(NavigationInfo& info) {
    // The hook runs before the copy is stored, so navigations and the event hold whatever the hook
    // changed in info.
    if (onNavigate) onNavigate(info);
    navigations.push_back(info);
    events.push_back(event("BeforeNavigate2", info.url, info.targetFrame,
                           static_cast<long>(info.postDataSize), info.topLevel ? 1 : 0));
}

void RecordingEngineEvents::onNewWindow2(NewWindowInfo& info) {
    // Run first so the cancel flag recorded in second is the hook's decision.
    if (onNewWindow) onNewWindow(info);
    events.push_back(
        event("NewWindow2", info.url, {}, info.userGesture ? 1 : 0, info.cancel ? 1 : 0));
}

void RecordingEngineEvents::onNavigateComplete2(const std::string& url, bool topLevel) {
    events.push_back(event("NavigateComplete2", url, {}, 0, topLevel ? 1 : 0));
}

void RecordingEngineEvents::onDocumentComplete(const std::string& url, bool topLevel) {
    events.push_back(event("DocumentComplete", url, {}, 0, topLevel ? 1 : 0));
}

void RecordingEngineEvents::onTitleChange(const std::string& title) {
    events.push_back(event("TitleChange", title));
}

void RecordingEngineEvents::onStatusTextChange(const std::string& text) {
    events.push_back(event("StatusTextChange", text));
}

void RecordingEngineEvents::onProgressChange(long progress, long progressMax) {
    events.push_back(event("ProgressChange", {}, {}, progress, progressMax));
}

void RecordingEngineEvents::onCommandStateChange(HistoryCommand command, bool enable) {
    events.push_back(
        event("CommandStateChange", {}, {}, static_cast<long>(command), enable ? 1 : 0));
}

void RecordingEngineEvents::onLoadFailed(const std::string& url, const std::string& reason) {
    events.push_back(event("LoadFailed", url, reason));
    // The failure is recorded before the hook, so events triggered from the hook land after it.
    if (onFailed) onFailed(url, reason);
}

void RecordingEngineEvents::onCloseRequested() {
    events.push_back(event("CloseRequested"));
}

void RecordingEngineEvents::onSaveAsComplete(const std::string& path, bool ok,
                                             const std::string& reason) {
    events.push_back(event("SaveAsComplete", path, reason, ok ? 1 : 0));
}

void RecordingEngineEvents::onExtensionMessage(const std::string& name,
                                               const std::string& payload) {
    events.push_back(event("ExtensionMessage", name, payload));
}

bool RecordingEngineEvents::onPageInput(const PageInput& input) {
    // Indexed by the enum's value, so the order of this table must follow PageInput::Kind.
    static const char* const kinds[] = {"EnterDown",     "CtrlLeft",    "CtrlRight", "ButtonPress",
                                        "ButtonRelease", "DoubleClick", "Motion",    "Wheel"};
    // Pointer motion goes on to the page untouched and unrecorded: the tests look at keys and
    // buttons, and the page must see the pointer to know what lies under it.
    if (input.kind == PageInput::Kind::Motion) return false;
    bool consumed = onInput ? onInput(input) : false;
    inputs.push_back(input);
    // detail is "text" for input in a text field; first holds the button and second holds 1 when
    // the input was consumed.
    events.push_back(event("PageInput", kinds[static_cast<int>(input.kind)],
                           input.inTextField ? "text" : "", input.button, consumed ? 1 : 0));
    return consumed;
}

void RecordingEngineEvents::onScriptDialog(ScriptDialogInfo& info) {
    // The hook runs first, so the recorded kill flag is the hook's answer.
    if (onDialog) onDialog(info);
    dialogs.push_back(info);
    events.push_back(
        event("ScriptDialog", info.message, {}, static_cast<long>(info.kind), info.kill ? 1 : 0));
}

bool extensionRoundTrip(IPageEngine& engine, const RecordingEngineEvents& events) {
    // A count shared by all calls makes each payload unique ("round trip 3"), so a late pong from
    // an earlier ping cannot end this wait.
    static int sent = 0;
    const std::string payload = "round trip " + std::to_string(++sent);
    engine.sendExtensionMessage("velvane.ping", payload);
    return waitUntil([&] {
        for (const EngineEvent& event : events.events)
            if (event.kind == "ExtensionMessage" && event.text == "velvane.pong" &&
                event.detail == payload)
                return true;
        return false;
    });
}

OffscreenHost::OffscreenHost(GtkWidget* child, int width, int height) {
    window_ = gtk_offscreen_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
    gtk_widget_set_size_request(child, width, height);
    gtk_container_add(GTK_CONTAINER(window_), child);
    // Showing the window realizes the child, which the event helpers need for its GdkWindow.
    gtk_widget_show_all(window_);
}

OffscreenHost::~OffscreenHost() {
    // The child belongs to its engine: take it out before the window goes.
    if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(window_))) {
        // The extra reference keeps the child alive while the container drops its own, leaving
        // only the references that others hold.
        g_object_ref(child);
        gtk_container_remove(GTK_CONTAINER(window_), child);
        g_object_unref(child);
    }
    // With the child already out, destroying the window cannot destroy it.
    gtk_widget_destroy(window_);
}

}  // namespace velvane::gui
