#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace velvane {

// Save As, print and page setup of one page view. The page setup and print settings chosen by
// the user are kept for the next print of the same view.
class WebKitDocumentCommands {
  public:
    // ok, the file, and why it failed.
    using SaveDone =
        std::function<void(bool ok, const std::string& path, const std::string& reason)>;

    WebKitDocumentCommands() = default;
    ~WebKitDocumentCommands();
    WebKitDocumentCommands(const WebKitDocumentCommands&) = delete;
    WebKitDocumentCommands& operator=(const WebKitDocumentCommands&) = delete;

    // Saves the page as a single MHTML file. With prompt, a file chooser asks where (suggesting
    // path when given); without, path is used as it stands. Returns false when nothing is being
    // saved (no path, or the user cancelled); otherwise done is called once the file is written.
    bool saveAs(WebKitWebView* view, bool prompt, const std::string& path,
                const std::string& suggestedName, GCancellable* cancellable, SaveDone done);

    // The print dialog (it offers a preview too); printing goes on in the background.
    bool print(WebKitWebView* view);

    // The page setup dialog; its answer is used by the following prints.
    bool pageSetup(WebKitWebView* view);

  private:
    static GtkWindow* windowOf(WebKitWebView* view);
    static std::string chooseSaveFile(WebKitWebView* view, const std::string& path,
                                      const std::string& suggestedName);

    GtkPrintSettings* printSettings_ = nullptr;
    GtkPageSetup* pageSetup_ = nullptr;
};

}  // namespace velvane
