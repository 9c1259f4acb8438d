#pragma once
#include <gtk/gtk.h>
#include <gtkmm/widget.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PageEngine.h"

namespace Gtk {
class Dialog;
}

namespace velvane {
class WebKitContext;
}

namespace velvane::gui {

using namespace std::chrono_literals;

// Runs the main loop until done() holds or the time is up; returns done()'s last answer.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s);

// Runs the main loop until the work the program posted before this call has run (work that work
// posts in turn may still wait). False when it never does.
bool waitForPostedWork();

// Once a visible dialog that `matches` is up, runs act on it (a failure it throws is reported)
// and answers it with response. For modal dialogs, which run their own loop: call it first.
void answerDialogWhenShown(std::function<bool(Gtk::Dialog&)> matches,
                           std::function<void(Gtk::Dialog&)> act, int response);

// The first widget below root (submenus included) that wanted accepts; nullptr when none does.
Gtk::Widget* findWidget(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& wanted);
// The first widget named name below root, nullptr when there is none.
Gtk::Widget* findNamed(Gtk::Widget& root, const std::string& name);
// The widget named name below root, of type T; throws when there is none.
template <typename T>
T& named(Gtk::Widget& root, const std::string& name) {
    Gtk::Widget* found = findWidget(
        root, [&name](Gtk::Widget& w) { return w.get_name() == name && dynamic_cast<T*>(&w); });
    if (!found) throw std::runtime_error("no widget named " + name);
    return *dynamic_cast<T*>(found);
}

// A plain navigation to url.
NavigateRequest navigation(const std::string& url, const std::string& headers = {});

// Runs code as the page's own script and waits for the JSON of its value ("failed: ..." when it
// threw).
std::string script(IPageEngine& engine, const std::string& code);

// Input as the user's pointer and keyboard would give it to a widget, delivered at once; true
// when a handler took the event.
bool pointerMotion(GtkWidget* widget, double x, double y);
bool buttonEvent(GtkWidget* widget, GdkEventType type, guint button, double x, double y,
                 guint state = 0);
// A press and a release of button 1 at (x, y).
void clickAt(GtkWidget* widget, double x, double y);
bool keyEvent(GtkWidget* widget, guint keyval, guint state = 0);

// What a page shows under the pointer.
enum class PointerTarget { Link, Image };

// Moves the pointer over (x, y) of a web view until the engine reports the target there: the
// page is laid out and takes clicks at that point. False when it never does.
bool waitForPointerTarget(GtkWidget* webView, double x, double y, PointerTarget target);

// Waits until the page lays out the first element matching selector at (x, y) of its view: a
// click sent after lands on it. False when it never does.
bool waitForElementAt(IPageEngine& engine, int x, int y, const std::string& selector);

// An engine context for tests: nothing stored on disk, the extension from the build folder.
WebKitContext& testEngineContext();

// One engine event as recorded.
struct EngineEvent {
    std::string kind;    // the event's name without "on": "BeforeNavigate2", "TitleChange", ...
    std::string text;    // its URL, title, text or message name
    std::string detail;  // reason of a failure, payload of an extension message
    long first = 0;      // progress, command, postDataSize
    long second = 0;     // progress maximum, enable flag, topLevel
};

// Records every engine event in order. Tests decide navigations and new windows through the
// two hooks.
class RecordingEngineEvents : public IPageEngineEvents {
  public:
    std::function<void(NavigationInfo&)> onNavigate;
    std::function<void(NewWindowInfo&)> onNewWindow;
    // Answers page input (true consumes it); without it nothing is consumed.
    std::function<bool(const PageInput&)> onInput;
    std::function<void(ScriptDialogInfo&)> onDialog;
    // Runs after a failed load is recorded (a test shows its error page here).
    std::function<void(const std::string& url, const std::string& reason)> onFailed;
    std::vector<EngineEvent> events;
    // The full details of what was recorded as BeforeNavigate2, PageInput and ScriptDialog.
    std::vector<NavigationInfo> navigations;
    std::vector<PageInput> inputs;
    std::vector<ScriptDialogInfo> dialogs;

    // Index of the first event of this kind (and text, when given) at or after from; -1 if none.
    int find(const std::string& kind, const std::string& text = {}, int from = 0) const;
    bool has(const std::string& kind, const std::string& text = {}) const {
        return find(kind, text) >= 0;
    }
    int count(const std::string& kind) const;
    // The events as "Kind text" lines, for failure messages.
    std::string dump() const;

    void onBeforeNavigate2(NavigationInfo& info) override;
    void onNewWindow2(NewWindowInfo& info) override;
    void onNavigateComplete2(const std::string& url, bool topLevel) override;
    void onDocumentComplete(const std::string& url, bool topLevel) override;
    void onTitleChange(const std::string& title) override;
    void onStatusTextChange(const std::string& text) override;
    void onProgressChange(long progress, long progressMax) override;
    void onCommandStateChange(HistoryCommand command, bool enable) override;
    void onLoadFailed(const std::string& url, const std::string& reason) override;
    void onCloseRequested() override;
    void onSaveAsComplete(const std::string& path, bool ok, const std::string& reason) override;
    void onExtensionMessage(const std::string& name, const std::string& payload) override;
    bool onPageInput(const PageInput& input) override;
    void onScriptDialog(ScriptDialogInfo& info) override;
};

// Sends the extension of engine's page a ping and waits for its answer among events: what the
// page's process was sent before has been taken, and what it sent before has arrived. False when
// no answer comes.
bool extensionRoundTrip(IPageEngine& engine, const RecordingEngineEvents& events);

// A top-level window off the screen holding one widget at a fixed size, destroyed with the host.
class OffscreenHost {
  public:
    explicit OffscreenHost(GtkWidget* child, int width = 800, int height = 600);
    ~OffscreenHost();
    OffscreenHost(const OffscreenHost&) = delete;
    OffscreenHost& operator=(const OffscreenHost&) = delete;

    GtkWidget* window() const { return window_; }

  private:
    GtkWidget* window_ = nullptr;
};

}  // namespace velvane::gui
