#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mouse/DragRules.h"
#include "platform/PageEngine.h"
#include "platform/PlatformServices.h"
#include "ui/MenuItem.h"

namespace velvane {

class CFixedHtmlView;
class CommandSink;
class CommandTable;
struct AppSettings;
struct CollectorDrop;

// Links, text and images dragged inside a page and dropped on it again: the action the kind
// and direction of the drag call for, the three drag menus and the drag commands, which all
// work on what the last drop left behind.
class DragActions {
  public:
    // What the drag commands reach in other features.
    struct Hooks {
        // The collector window's own drop handling.
        std::function<void(const CollectorDrop& drop)> collectorDrop;
        // A line appended to the text collector.
        std::function<void(const std::string& text)> collectorText;
        // The open-text routine (a search or a page); activate asks for the new page in front.
        std::function<void(const std::string& text, bool activate)> openText;
        // A new page window for the address (activation not asked for).
        std::function<void(const std::string& address)> openInNewWindow;
        // The page window already showing the address, when duplicates are to be avoided: true
        // when one was brought to the front.
        std::function<bool(const std::string& address)> activateDuplicate;
        // The FTP hand-off, and the desktop's other browser.
        std::function<bool(const std::string& address)> ftpHandOff;
        std::function<void(const std::string& address)> otherBrowser;
        std::function<void(const std::string& address, const std::string& title)> addFavorite;
        // Pops a drag menu up at the pointer; its items run as main frame commands.
        std::function<void(const std::vector<MenuItem>& menu)> popupMenu;
        // The active page's view, which follows a dragged link by the user's click.
        std::function<CFixedHtmlView*()> activeView;
    };
    // Features built elsewhere; their menu items stay greyed while a hook is empty.
    struct Pending {
        // The search box takes the text and Search runs in a one-shot mode (1 web search,
        // 2 find in page, 4 highlight).
        std::function<void(const std::string& text, int mode)> search;
    };

    DragActions(PlatformServices& platform, AppSettings& settings, CommandSink& frame);

    Hooks hooks;
    Pending pending;

    void registerCommands(CommandTable& commands);

    // The drop of a drag that began in the page at (startX, startY): false when it is refused.
    bool onDrop(const PageDrop& drop, int startX, int startY);
    // A button went down in a page: a drag that follows begins now.
    void notePress(std::int64_t nowMicros) { pressMicros_ = nowMicros; }

    // What the last drop left for the commands.
    const DraggedItem& dragged() const { return dragged_; }
    // The image at the start of the last drag (for "Edit Image URL").
    const std::string& draggedImage() const { return draggedImage_; }
    // The address "Add to Ad Content Filter..." offers for a drop, once: taken by the filter.
    std::optional<std::string> takeFilterAddress();

    // The drag menus, translated.
    static std::vector<MenuItem> imageMenu();
    static std::vector<MenuItem> linkMenu();
    static std::vector<MenuItem> textMenu();

  private:
    void runAction(const DragAction& action, const PageDrop& drop);
    void toCollector(const PageDrop& drop);
    void openDragged(int command);
    void openLink(const std::string& address, int mode);
    void editThenOpen(const std::string& initial, int promptId);
    void search(const std::string& text, int mode);

    PlatformServices& platform_;
    AppSettings& settings_;
    CommandSink& frame_;
    DraggedItem dragged_;
    std::string draggedImage_;
    std::optional<std::string> filterAddress_;
    int startX_ = 0;
    int startY_ = 0;
    std::optional<std::int64_t> pressMicros_;
};

}  // namespace velvane
