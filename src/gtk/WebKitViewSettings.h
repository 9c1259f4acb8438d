#pragma once
#include <webkit2/webkit2.h>

#include <cstdint>

namespace velvane {

// The engine settings of one page view. Every view has its own settings object so that the
// download-control flags of one page never reach another.
class WebKitViewSettings {
  public:
    // New settings for a view: a copy of relatedView's when given, else the engine defaults with
    // the few changes the program needs. The caller owns the result.
    static WebKitSettings* create(WebKitWebView* relatedView);

    // Images, media and scripts as the download-control flags say; the Java and ActiveX bits
    // have no counterpart in this engine and change nothing.
    static void applyDownloadControl(WebKitSettings* settings, std::uint32_t flags);
};

}  // namespace velvane
