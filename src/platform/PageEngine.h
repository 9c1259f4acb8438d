#pragma once
// The page engine as the logic sees it: one instance per page view. Document work is asynchronous
// because the engine runs pages in other processes; navigation decisions are synchronous.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvane {

// The history commands whose state the engine reports; the numbers are the engine's own.
enum class HistoryCommand { Forward = 1, Back = 2 };

// Commands of the engine's ExecWB equivalent, numbered as the page tools know them.
enum class EngineCommand : int {
    SaveAs = 4,
    Cut = 11,
    Copy = 12,
    Paste = 13,
    SelectAll = 17,
    Zoom = 19,
};

// Document command-target commands (print and friends).
enum class DocumentCommand : int {
    Print = 6,
    PrintPreview = 7,
    PageSetup = 8,
    Properties = 10,
};

// Refresh levels: 0 normal, 1 if expired, 3 completely (bypassing the cache).
enum class RefreshLevel : int { Normal = 0, IfExpired = 1, Completely = 3 };

// Download-control flags kept per page view (the platform's DLCTL bit values).
namespace DownloadControl {
inline constexpr std::uint32_t Images = 0x10;
inline constexpr std::uint32_t Videos = 0x20;
inline constexpr std::uint32_t BgSounds = 0x40;
inline constexpr std::uint32_t NoScripts = 0x80;
inline constexpr std::uint32_t NoJava = 0x100;
inline constexpr std::uint32_t NoRunActiveX = 0x200;
inline constexpr std::uint32_t NoDownloadActiveX = 0x400;
}  // namespace DownloadControl

struct NavigateRequest {
    std::string url;
    int flags = 0;
    std::string targetFrame;
    std::string headers;                 // "Name: value\r\n" lines
    std::vector<std::uint8_t> postData;  // non-empty: a POST
};

// What BeforeNavigate2 tells about a navigation; the handler sets cancel.
struct NavigationInfo {
    std::string url;
    std::string targetFrame;
    std::size_t postDataSize = 0;
    bool topLevel = true;
    bool userGesture = false;
    // A reload or history move that would send a page's form data again.
    bool formResubmission = false;
    // The mouse button of the click that started it (1 left, 2 middle), 0 for none.
    int mouseButton = 0;
    // The page loads again over itself, or a server or page redirect sent the load here.
    bool reload = false;
    bool redirect = false;
    bool cancel = false;
};

// What NewWindow2 tells; the handler either cancels or hands back an engine to adopt the window.
struct NewWindowInfo {
    std::string url;
    bool userGesture = false;
    bool cancel = false;
    class IPageEngine* adopt = nullptr;
};

// Pointer and key input over the page, seen before the engine handles it.
struct PageInput {
    enum class Kind {
        EnterDown,      // the Enter key went down (control tells whether Ctrl was held)
        CtrlLeft,       // Ctrl+Left went down
        CtrlRight,      // Ctrl+Right went down
        ButtonPress,    // a mouse button went down at (x, y)
        ButtonRelease,  // a mouse button came up at (x, y)
        DoubleClick,    // a second press of the button soon after the first, at (x, y)
        Motion,         // the pointer moved to (x, y)
        Wheel,          // the wheel turned by wheelDelta (positive: away from the user)
    };
    // Bits of heldButtons.
    static constexpr int kLeftHeld = 1;
    static constexpr int kMiddleHeld = 2;
    static constexpr int kRightHeld = 4;
    Kind kind = Kind::ButtonPress;
    int button = 0;  // 1 left, 2 middle, 3 right
    int x = 0;       // page coordinates of the pointer
    int y = 0;
    bool control = false;
    bool shift = false;
    // The buttons held down besides the one of a press or release (kLeftHeld, ...).
    int heldButtons = 0;
    int wheelDelta = 0;
    // The page's focused element takes typed text (a text input or a text area).
    bool inTextField = false;
};

// Something dragged inside the page and dropped on it again, as the drag offered it.
struct PageDrop {
    std::string link;       // the address of a dragged link (or image): the first of its list
    std::string linkTitle;  // the link's own text, when the drag names it
    std::string text;       // the drag's plain text
    std::vector<std::string> files;  // local files the drag offered
    // What the engine found where the drag started: the image and the link there.
    std::string imageAtPress;
    std::string linkAtPress;
    int x = 0;  // the drop point, in page coordinates
    int y = 0;
};

// A page script opens an alert, confirm or prompt box. A handler that sets kill answers it as
// if dismissed (nothing shown).
struct ScriptDialogInfo {
    enum class Kind { Alert, Confirm, Prompt, BeforeUnload };
    Kind kind = Kind::Alert;
    std::string message;
    bool kill = false;
};

// What the page's context menu was opened on: the addresses of the link, image or media element
// under the pointer (empty when there is none) and whether text is selected.
struct PageMenuContext {
    std::string linkUrl;
    std::string imageUrl;
    std::string mediaUrl;
    bool selection = false;
    bool editable = false;
};

// An item the program adds to the page's context menu: choosing it reports the command back.
struct PageMenuItem {
    int command = 0;
    std::string caption;
};

// Style sheets the program lays over every page of one engine, each set or removed on its own.
// They sit at the user's level of the cascade: a page's own rules cannot undo them.
enum class UserStyle { Background, Animations, HideGeneric, HideSite };

// A style sheet text many pages share: owner keeps the text alive, and the same owner and text
// are the same sheet, so an engine may keep one copy of it for every page.
struct SharedStyleSheet {
    std::shared_ptr<const void> owner;
    std::string_view css;
};

// A point in the page engine's window, in pixels from its top left corner.
struct PagePoint {
    int x = 0;
    int y = 0;
};

// One entry of the back/forward history.
struct HistoryEntry {
    std::string url;
    std::string title;
};

// Events of one engine, delivered on the user-interface thread. Every handler is guarded by the
// caller: an exception thrown here ends the handler quietly.
class IPageEngineEvents {
  public:
    virtual ~IPageEngineEvents() = default;
    virtual void onBeforeNavigate2(NavigationInfo& info) = 0;
    virtual void onNewWindow2(NewWindowInfo& info) = 0;
    virtual void onNavigateComplete2(const std::string& url, bool topLevel) = 0;
    virtual void onDocumentComplete(const std::string& url, bool topLevel) = 0;
    virtual void onTitleChange(const std::string& title) = 0;
    virtual void onStatusTextChange(const std::string& text) = 0;
    virtual void onProgressChange(long progress, long progressMax) = 0;
    virtual void onCommandStateChange(HistoryCommand command, bool enable) = 0;
    // A load that failed; the engine shows no page of its own for it.
    virtual void onLoadFailed(const std::string& url, const std::string& reason) = 0;
    // Input over the page before the engine sees it; true consumes it (the engine never sees it).
    virtual bool onPageInput(const PageInput& input) {
        (void)input;
        return false;
    }
    // A drag that started in the page ended on it; true when the program took the drop (the
    // engine then does nothing with it).
    virtual bool onPageDrop(const PageDrop& drop) {
        (void)drop;
        return false;
    }
    // A page script dialog is about to be shown.
    virtual void onScriptDialog(ScriptDialogInfo& info) { (void)info; }
    // The page asked its window to close (window.close()).
    virtual void onCloseRequested() {}
    // A Save As started by execWB ended (the engine saves in the background): the file written,
    // or why nothing was.
    virtual void onSaveAsComplete(const std::string& path, bool ok, const std::string& reason) {
        (void)path;
        (void)ok;
        (void)reason;
    }
    // The page's context menu is about to open: the handler lists the program's items for it.
    virtual void onContextMenu(const PageMenuContext& context, std::vector<PageMenuItem>& items) {
        (void)context;
        (void)items;
    }
    // The user chose one of the program's items of a context menu opened on context.
    virtual void onContextMenuCommand(int command, const PageMenuContext& context) {
        (void)command;
        (void)context;
    }
    // A user message from the web-process extension for this page.
    virtual void onExtensionMessage(const std::string& name, const std::string& payload) {
        (void)name;
        (void)payload;
    }
};

using ScriptCallback = std::function<void(bool ok, const std::string& resultJson)>;
// The bytes of a resource, or ok false with nothing.
using ResourceCallback = std::function<void(bool ok, std::string data)>;

class IPageEngine {
  public:
    virtual ~IPageEngine() = default;

    virtual void setEvents(IPageEngineEvents* events) = 0;

    virtual void navigate(const NavigateRequest& request) = 0;
    // Repeated n times, stopping at the first failure; returns the steps taken.
    virtual int goBack(int steps) = 0;
    virtual int goForward(int steps) = 0;
    virtual void goHome() = 0;
    virtual void stop() = 0;
    virtual void refresh(RefreshLevel level) = 0;

    virtual std::string locationUrl() const = 0;
    virtual std::string locationName() const = 0;
    virtual bool busy() const = 0;
    // True when the page came over TLS with a certificate the engine trusts.
    virtual bool secure() const = 0;

    // The address of the link element at a page point, empty when there is none there. The
    // engine answers from what it saw under the pointer, so ask for points the pointer visited
    // (a press point, the last mouse point).
    virtual std::string linkAt(int x, int y) const = 0;
    // Shows html in place of a page that failed to load; the page keeps failedUrl as its
    // address, and a refresh loads failedUrl again.
    virtual void showErrorPage(const std::string& html, const std::string& failedUrl) = 0;

    virtual std::vector<HistoryEntry> backList(int limit) const = 0;
    virtual std::vector<HistoryEntry> forwardList(int limit) const = 0;

    // ExecWB equivalents. For SaveAs, path empty with prompt asks the user; returns false when the
    // engine cannot do it now.
    virtual bool execWB(EngineCommand command, bool prompt, const std::string& path = {}) = 0;
    virtual double zoom() const = 0;
    virtual void setZoom(double level) = 0;
    virtual bool execDocument(DocumentCommand command) = 0;

    // Runs script in the page's main frame, in a script world of the program's own: it sees the
    // page's document but none of the page's script objects, so a page cannot change what the
    // program reads. Every query of the program goes here. The result is the JSON of its value.
    virtual void runScript(const std::string& code, ScriptCallback done) = 0;
    // Runs script as the page's own (the user's content, flying and collector scripts, which
    // are written to use the page's script objects).
    virtual void runPageScript(const std::string& code, ScriptCallback done) = 0;

    virtual void setDownloadControl(std::uint32_t flags) = 0;
    virtual std::uint32_t downloadControl() const = 0;

    // The bytes of an address as this page has them: what the page loaded (its main resource
    // for its own address, as it came), else fetched through the page's network session so that
    // its cookies and cache apply. done runs once on the user-interface thread, unless the
    // engine is destroyed first.
    virtual void fetchResource(const std::string& url, ResourceCallback done) = 0;

    // Sends a named message to the web-process extension of this page.
    virtual void sendExtensionMessage(const std::string& name, const std::string& payload) = 0;

    // Scrolls the page's document, leaving the keyboard focus where it is; smooth glides over
    // the distance instead of jumping.
    virtual void scrollBy(int dx, int dy, bool smooth) = 0;
    // Sets (empty css: removes) one of the program's style sheets over the pages.
    virtual void setUserStyle(UserStyle style, const std::string& css) = 0;
    // The same for a sheet many pages share (an empty one removes it).
    virtual void setSharedUserStyle(UserStyle style, const SharedStyleSheet& sheet) {
        setUserStyle(style, std::string(sheet.css));
    }
    // Reads the page in the named character set and loads it again; empty gives the choice
    // back to the engine's own detection.
    virtual void setCustomCharset(const std::string& charset) = 0;
    // Shows the page's own context menu for a right click at (x, y): the press that would have
    // opened it was held back while a gesture could still begin.
    virtual void showContextMenu(int x, int y) = 0;
    // Where the mouse pointer is over the engine's window, or nothing when it is elsewhere.
    virtual std::optional<PagePoint> pointer() const = 0;

    virtual int width() const = 0;
    virtual int height() const = 0;
};

// Creates engines. A new window asked for by a page is created related to its source so that
// the engine can hand the opened window to it.
class IPageEngineFactory {
  public:
    virtual ~IPageEngineFactory() = default;
    virtual std::unique_ptr<IPageEngine> create(IPageEngine* relatedTo) = 0;
};

}  // namespace velvane
