#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>

#include "platform/PageEngine.h"

namespace velvane {

// The resources one page view loaded (the page's own cache of them) and fetches of addresses it
// did not load, through the view's network session so that its cookies and cache apply.
class WebKitPageResources {
  public:
    explicit WebKitPageResources(WebKitWebView* view);
    ~WebKitPageResources();
    WebKitPageResources(const WebKitPageResources&) = delete;
    WebKitPageResources& operator=(const WebKitPageResources&) = delete;

    void fetch(const std::string& url, ResourceCallback done);

  private:
    static void onResourceLoadStarted(WebKitWebView* view, WebKitWebResource* resource,
                                      WebKitURIRequest* request, gpointer self);
    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    void forget();
    void download(const std::string& url, ResourceCallback done);

    WebKitWebView* view_;
    std::map<std::string, WebKitWebResource*> resources_;
    GCancellable* cancellable_;
    // Downloads answer only while this object lives.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace velvane
