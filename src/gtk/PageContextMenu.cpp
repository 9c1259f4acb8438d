/*
 * Changes one WebKit view's context menu each time it opens. The engine items that open windows or
 * save files on their own are removed. The program's items, got from the Items callback for what
 * was clicked, are added. Each added item is a GSimpleAction carrying a ChoiceData with the
 * command and the click context. On activation it calls Chosen, but only while the owning
 * PageContextMenu still exists, which is checked through a weak pointer to life_.
 */
#include "gtk/PageContextMenu.h"

#include <string>

#include "platform/Guard.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

std::string text(const char* value) {
    // A null string from the engine becomes an empty string.
    return value ? std::string(value) : std::string();
}

// What a chosen item reports, kept with its action.
struct ChoiceData {
    // This expires when the PageContextMenu is destroyed; chosen points into that object and is
    // used only while life is unexpired.
    std::weak_ptr<int> life;
    PageContextMenu::Chosen* chosen;
    int command;
    // The context is copied when the menu is built, so a later activation reports what the menu
    // was opened on.
    PageMenuContext context;
};

void deleteChoice(gpointer data) {
    delete static_cast<ChoiceData*>(data);
}

void onActivate(GSimpleAction*, GVariant*, gpointer data) {
    auto* choice = static_cast<ChoiceData*>(data);
    guard("page menu command " + std::to_string(choice->command), [&] {
        // An empty Chosen callback is skipped, and so is a choice made after the menu's owner is
        // gone.
        if (!choice->life.expired() && *choice->chosen)
            (*choice->chosen)(choice->command, choice->context);
    });
}

PageMenuContext contextOf(WebKitHitTestResult* hit) {
    PageMenuContext context;
    // Each kind is checked on its own, so a linked image fills both linkUrl and imageUrl.
    if (webkit_hit_test_result_context_is_link(hit))
        context.linkUrl = text(webkit_hit_test_result_get_link_uri(hit));
    if (webkit_hit_test_result_context_is_image(hit))
        context.imageUrl = text(webkit_hit_test_result_get_image_uri(hit));
    if (webkit_hit_test_result_context_is_media(hit))
        context.mediaUrl = text(webkit_hit_test_result_get_media_uri(hit));
    context.selection = webkit_hit_test_result_context_is_selection(hit) != FALSE;
    context.editable = webkit_hit_test_result_context_is_editable(hit) != FALSE;
    return context;
}

}  // namespace

PageContextMenu::PageContextMenu(WebKitWebView* view, Items items, Chosen chosen)
    : view_(view), items_(std::move(items)), chosen_(std::move(chosen)) {
    // The handler gets this as its data, so the object must stay where it is; copying is deleted.
    g_signal_connect(view_, "context-menu", G_CALLBACK(&PageContextMenu::onContextMenu), this);
}

PageContextMenu::~PageContextMenu() {
    // life_ is reset first so any item still held by the engine does nothing from here on.
    life_.reset();
    g_signal_handlers_disconnect_by_func(view_, reinterpret_cast<gpointer>(&onContextMenu), this);
}

std::string PageContextMenu::actionName(int command) {
    // For example, command 42 gives "velvane-42".
    return "velvane-" + std::to_string(command);
}

bool PageContextMenu::bypassesProgram(WebKitContextMenuAction action) {
    switch (action) {
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
        case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
            return true;
        default:
            return false;
    }
}

gboolean PageContextMenu::onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                        WebKitHitTestResult* hit, gpointer self) {
    guard("PageContextMenu::onContextMenu",
          [&] { static_cast<PageContextMenu*>(self)->fill(menu, hit); });
    // The engine shows the menu.
    return FALSE;
}

void PageContextMenu::fill(WebKitContextMenu* menu, WebKitHitTestResult* hit) {
    const PageMenuContext context = contextOf(hit);
    // With no Items callback the menu keeps only the engine's remaining items.
    std::vector<PageMenuItem> ours = items_ ? items_(context) : std::vector<PageMenuItem>{};

    // The program's way of opening a link takes the place of the engine's.
    int openLinkAt = -1;
    std::vector<WebKitContextMenuItem*> bypassing;
    int position = 0;
    for (GList* each = webkit_context_menu_get_items(menu); each; each = each->next, ++position) {
        auto* item = static_cast<WebKitContextMenuItem*>(each->data);
        const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
        if (!bypassesProgram(action)) continue;
        if (action == WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW && openLinkAt < 0)
            openLinkAt = position - static_cast<int>(bypassing.size());
        bypassing.push_back(item);
    }
    // Items are removed only after the walk, so the GList being walked is not changed under it.
    for (WebKitContextMenuItem* item : bypassing) webkit_context_menu_remove(menu, item);

    bool separated = false;
    for (const PageMenuItem& item : ours) {
        const bool opensLink =
            item.command == cmd::OpenLink || item.command == cmd::OpenLinkBackground;
        if (opensLink && openLinkAt >= 0) {
            // The program's open-link items take the place of the engine's removed item, in their
            // own order; without that item they are appended with the rest.
            webkit_context_menu_insert(menu, itemFor(item, context), openLinkAt++);
            continue;
        }
        // One separator goes before the first appended item, and only when the menu is not empty,
        // so the menu never starts with a separator.
        if (!separated && webkit_context_menu_get_n_items(menu) > 0) {
            webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
            separated = true;
        }
        webkit_context_menu_append(menu, itemFor(item, context));
    }
}

WebKitContextMenuItem* PageContextMenu::itemFor(const PageMenuItem& item,
                                                const PageMenuContext& context) {
    GSimpleAction* action = g_simple_action_new(actionName(item.command).c_str(), nullptr);
    // Each item gets its own ChoiceData, freed by the destroy closure when the activate handler is
    // disconnected.
    auto* choice = new ChoiceData{life_, &chosen_, item.command, context};
    g_signal_connect_data(
        action, "activate", G_CALLBACK(&onActivate), choice,
        [](gpointer data, GClosure*) { deleteChoice(data); }, static_cast<GConnectFlags>(0));
    // A caption from a language file in another encoding is repaired, never left blank.
    gchar* caption =
        g_utf8_make_valid(item.caption.data(), static_cast<gssize>(item.caption.size()));
    WebKitContextMenuItem* menuItem =
        webkit_context_menu_item_new_from_gaction(G_ACTION(action), caption, nullptr);
    g_free(caption);
    // This drops only this function's reference to the action; the menu item was created from it
    // just above.
    g_object_unref(action);
    return menuItem;
}

}  // namespace velvane
