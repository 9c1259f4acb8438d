#pragma once
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/PageEngine.h"

namespace velvane {

// Scripts run in one view. Answers come later on the main loop; none arrives once this object is
// gone.
class WebKitPageScripts {
  public:
    explicit WebKitPageScripts(WebKitWebView* view);
    ~WebKitPageScripts();
    WebKitPageScripts(const WebKitPageScripts&) = delete;
    WebKitPageScripts& operator=(const WebKitPageScripts&) = delete;

    // world: the script world's name, nullptr for the page's own. done gets the JSON of the
    // value, or the failure's message.
    void evaluate(const std::string& code, const char* world, ScriptCallback done);
    // The page's document title, read in the program's own world; done never runs when the page
    // gives no answer.
    void readTitle(std::function<void(const std::string&)> done);
    // done runs once the page has answered a query, which it does only after everything it sent
    // before.
    void afterPageMessages(std::function<void()> done);

    // Cancelled with this object: for other calls of the view that must end with it.
    GCancellable* cancellable() const { return cancellable_; }

  private:
    WebKitWebView* view_;
    GCancellable* cancellable_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace velvane
