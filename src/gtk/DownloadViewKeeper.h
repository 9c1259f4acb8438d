#pragma once
#include <webkit2/webkit2.h>

namespace velvane {

// The engine cancels the downloads of a view that is destroyed, so a view whose load became a
// download must outlive its page window. The downloads count themselves on the view they came
// from; a page engine that goes hands its view here, and the view, out of sight, is destroyed
// once its last download has ended.
class DownloadViewKeeper {
  public:
    // When a released view whose last download ended is destroyed: on the next pass of the main
    // loop (from the download's own signal), or now (the downloads are being dropped).
    enum class Destroy { Later, Now };

    static void downloadStarted(WebKitWebView* view);
    static void downloadEnded(WebKitWebView* view, Destroy when);
    // Takes over the caller's reference to the view: destroys it now, or keeps it, taken out of
    // its container, until its downloads have ended.
    static void release(WebKitWebView* view);

  private:
    static int running(WebKitWebView* view);
    static void destroy(WebKitWebView* view);
};

}  // namespace velvane
