// The page's context menu in the whole program: the program's items in the engine's menu, and
// what choosing them offers.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "gtk/GtkProgram.h"
#include "gtk/PageContextMenu.h"
#include "gtk/WebKitPageEngine.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

// A transparent 1x1 GIF.
const std::string kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01"
    "\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
    43);

// What the menu held when the engine was about to show it.
struct SeenMenu {
    // Names of the items that carry a GAction, in menu order; stock holds the stock action of
    // every item, those included.
    std::vector<std::string> actions;
    std::vector<WebKitContextMenuAction> stock;
    // Holds its own reference, taken with g_object_ref, so the action outlives the menu; the test
    // drops it after activating.
    GAction* addToFilter = nullptr;
    bool seen = false;
};

// Looks at the menu after the program has made it, and keeps it from being shown.
gboolean lookAtMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                    gpointer data) {
    // data is the SeenMenu given to g_signal_connect.
    auto* seen = static_cast<SeenMenu*>(data);
    for (GList* each = webkit_context_menu_get_items(menu); each; each = each->next) {
        auto* item = static_cast<WebKitContextMenuItem*>(each->data);
        seen->stock.push_back(webkit_context_menu_item_get_stock_action(item));
        GAction* action = webkit_context_menu_item_get_gaction(item);
        // Items without a GAction add only their stock action.
        if (!action) continue;
        const std::string name = g_action_get_name(action);
        seen->actions.push_back(name);
        // Only the first matching item is kept, so the reference is taken just once.
        if (name == PageContextMenu::actionName(cmd::AddToContentFilter) && !seen->addToFilter)
            seen->addToFilter = G_ACTION(g_object_ref(action));
    }
    seen->seen = true;
    // Returning TRUE stops the event here, so WebKit never shows the menu.
    return TRUE;
}

// The text the modal text question offers, read while it runs; then it is cancelled.
void readOfferedText(std::string& offered, bool& asked) {
    // Polls every 50 ms; returning false ends the timer once a visible modal dialog has been
    // handled.
    Glib::signal_timeout().connect(
        [&offered, &asked] {
            for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                auto* dialog = dynamic_cast<Gtk::Dialog*>(window);
                if (!dialog || !dialog->get_visible() || !dialog->get_modal()) continue;
                // Walks the dialog's whole widget tree; if it holds more than one entry, the last
                // one visited gives the text.
                std::vector<Gtk::Widget*> pending{dialog};
                while (!pending.empty()) {
                    Gtk::Widget* widget = pending.back();
                    pending.pop_back();
                    if (auto* entry = dynamic_cast<Gtk::Entry*>(widget))
                        offered = entry->get_text();
                    if (auto* container = dynamic_cast<Gtk::Container*>(widget))
                        for (Gtk::Widget* child : container->get_children())
                            pending.push_back(child);
                }
                asked = true;
                // Cancelling ends the modal run, so the activation below can return.
                dialog->response(Gtk::RESPONSE_CANCEL);
                return false;
            }
            return true;
        },
        50);
}

TEST(PageContextMenuGuiTest, ImageMenuOffersTheImageAddressToTheContentFilter) {
    ProgramFolder folder;
    LoopbackServer server;
    server.serve("/ad.gif", "image/gif", kGif);
    server.serveHtml("/page", "Page",
                     "<img id=\"ad\" src=\"/ad.gif\" style=\"display:block;width:300px;"
                     "height:200px\">");
    std::unique_ptr<GtkProgram> program = folder.startProgram(server.url("/page"));
    CMainFrame* frame = program->app().frame();
    ASSERT_NE(frame, nullptr);
    // Waits for the image to finish loading, so that a right click at its point hits an image.
    ASSERT_TRUE(waitUntil([&] {
        return frame->activePage() && frame->activePage()->title == "Page" &&
               script(frame->activePage()->view().engine(),
                      "document.getElementById('ad').complete") == "true";
    }));
    auto* engine = dynamic_cast<WebKitPageEngine*>(&frame->activePage()->view().engine());
    ASSERT_NE(engine, nullptr);
    GtkWidget* page = engine->widget();
    ASSERT_TRUE(waitUntil([&] { return gtk_widget_get_mapped(page); }));
    ASSERT_TRUE(waitForPointerTarget(page, 60, 60, PointerTarget::Image));

    SeenMenu seen;
    // Connected only for this click and disconnected right after it, so other menus go on as
    // usual.
    const gulong looking = g_signal_connect(page, "context-menu", G_CALLBACK(&lookAtMenu), &seen);
    // Button 3 is the right button.
    buttonEvent(page, GDK_BUTTON_PRESS, 3, 60, 60);
    buttonEvent(page, GDK_BUTTON_RELEASE, 3, 60, 60);
    ASSERT_TRUE(waitUntil([&] { return seen.seen; }));
    g_signal_handler_disconnect(page, looking);

    ASSERT_NE(seen.addToFilter, nullptr) << "no Add to Ad Content Filter... item";
    // Any stock item the menu holds must not be one that bypasses the program.
    for (const WebKitContextMenuAction stock : seen.stock)
        EXPECT_FALSE(PageContextMenu::bypassesProgram(stock)) << "engine item " << stock;

    std::string offered;
    bool asked = false;
    // The timer is set up before the activation because the question is modal and the activation
    // may not return until it is answered.
    readOfferedText(offered, asked);
    g_action_activate(seen.addToFilter, nullptr);
    g_object_unref(seen.addToFilter);
    ASSERT_TRUE(waitUntil([&] { return asked; }));
    // The question offers the image's own address.
    EXPECT_EQ(offered, server.url("/ad.gif"));

    program->app().exitSequence(true);
}

}  // namespace
}  // namespace velvane::gui
