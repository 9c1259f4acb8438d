#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/PageEngine.h"

namespace velvane {

class WebKitPageInput;

// The drop target of one page view, ahead of the engine's own: a drag that began in this page
// and ends on it is the program's (the drag actions), while drags from elsewhere, or those that
// leave the page, keep the engine's handling.
class WebKitPageDrop {
  public:
    // deliver: true when the program took the drop.
    using Deliver = std::function<bool(const PageDrop&)>;

    WebKitPageDrop(WebKitWebView* view, const WebKitPageInput& input, Deliver deliver);
    ~WebKitPageDrop();
    WebKitPageDrop(const WebKitPageDrop&) = delete;
    WebKitPageDrop& operator=(const WebKitPageDrop&) = delete;

    // The first address of a text/uri-list, and the address and title of a _NETSCAPE_URL.
    static std::string firstUri(const std::string& uriList);
    static void splitNetscapeUrl(const std::string& data, std::string& address, std::string& title);

  private:
    static gboolean onMotion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                             gpointer self);
    static gboolean onDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                           gpointer self);
    static void onLeave(GtkWidget* widget, GdkDragContext* context, guint time, gpointer self);
    static void onReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                           GtkSelectionData* data, guint info, guint time, gpointer self);

    bool ours(GdkDragContext* context) const;
    // Asks for the next form still wanted, or hands the drop over when none is left.
    void next(GdkDragContext* context, guint time);

    WebKitWebView* view_;
    const WebKitPageInput& input_;
    Deliver deliver_;
    // The drop being gathered: its context and the forms still to ask for.
    GdkDragContext* collecting_ = nullptr;
    std::vector<GdkAtom> wanted_;
    PageDrop drop_;
};

}  // namespace velvane
