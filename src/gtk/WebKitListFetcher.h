#pragma once
#include <webkit2/webkit2.h>

#include <memory>

#include "platform/ListFetcher.h"

namespace velvane {

// Filter lists fetched as downloads of the engine's context, so its network settings (the proxy)
// apply. Each download is marked as the program's own, so the Downloads list never shows it.
class WebKitListFetcher : public IListFetcher {
  public:
    explicit WebKitListFetcher(WebKitWebContext* context) : context_(context) {}
    WebKitListFetcher(const WebKitListFetcher&) = delete;
    WebKitListFetcher& operator=(const WebKitListFetcher&) = delete;

    void fetch(const ListFetchRequest& request, std::function<void(ListFetchResult)> done) override;

  private:
    WebKitWebContext* context_;
    // Answers of fetches still running after this object is gone are dropped.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace velvane
