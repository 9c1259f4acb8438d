/*
 * Builds each page engine in the shared WebKit context, giving it the related engine's view when
 * there is one.
 */
#include "gtk/WebKitPageEngineFactory.h"

#include "gtk/WebKitPageEngine.h"

namespace velvane {

std::unique_ptr<IPageEngine> WebKitPageEngineFactory::create(IPageEngine* relatedTo) {
    // A null relatedTo, or an engine of another type, gives no related view.
    auto* related = dynamic_cast<WebKitPageEngine*>(relatedTo);
    return std::make_unique<WebKitPageEngine>(context_.context(),
                                              related ? related->webView() : nullptr);
}

}  // namespace velvane
