#pragma once
#include "gtk/WebKitContext.h"
#include "platform/PageEngine.h"

namespace velvane {

// Makes page engines in the shared engine context. An engine made for a page's new window is
// related to that page's engine, so the page can be handed the window.
class WebKitPageEngineFactory : public IPageEngineFactory {
  public:
    explicit WebKitPageEngineFactory(WebKitContext& context) : context_(context) {}

    std::unique_ptr<IPageEngine> create(IPageEngine* relatedTo) override;

  private:
    WebKitContext& context_;
};

}  // namespace velvane
