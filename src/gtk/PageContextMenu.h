#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/PageEngine.h"

namespace velvane {

// The engine's context menu of one page view, made the program's: its own items come in where
// the program puts them, and the engine's items that would act behind the program's back (new
// windows of their own, downloads past the download hand-off) go.
class PageContextMenu {
  public:
    // The program's items for what the menu was opened on.
    using Items = std::function<std::vector<PageMenuItem>(const PageMenuContext&)>;
    // One of them was chosen.
    using Chosen = std::function<void(int command, const PageMenuContext&)>;

    PageContextMenu(WebKitWebView* view, Items items, Chosen chosen);
    ~PageContextMenu();
    PageContextMenu(const PageContextMenu&) = delete;
    PageContextMenu& operator=(const PageContextMenu&) = delete;

    // The name of the action behind the program's item for command, as the menu holds it.
    static std::string actionName(int command);
    // The engine's items that open windows or save files without the program.
    static bool bypassesProgram(WebKitContextMenuAction action);

  private:
    static gboolean onContextMenu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event,
                                  WebKitHitTestResult* hit, gpointer self);
    void fill(WebKitContextMenu* menu, WebKitHitTestResult* hit);
    WebKitContextMenuItem* itemFor(const PageMenuItem& item, const PageMenuContext& context);

    WebKitWebView* view_;
    Items items_;
    Chosen chosen_;
    // Chosen items report only while this menu's view lives.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace velvane
