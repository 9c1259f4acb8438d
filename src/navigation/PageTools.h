#pragma once
#include <memory>
#include <string>

namespace velvane {

class AutoRefresh;
class AutoScroll;
class CFixedHtmlView;
class CWindowManager;
class CommandTable;
struct PageEventHooks;
struct PageServices;

// The page tools: auto scroll and auto refresh, the refresh commands, background colour, text
// size and page zoom, encodings, the engine-wide animation switch, the scrolling commands and
// opening the links inside the selection. It fills the page views' hooks it needs.
class PageTools {
  public:
    PageTools(PageServices& services, CWindowManager& windows, PageEventHooks& hooks);
    ~PageTools();
    PageTools(const PageTools&) = delete;
    PageTools& operator=(const PageTools&) = delete;

    void registerCommands(CommandTable& commands);

    AutoScroll& autoScroll() { return *autoScroll_; }
    AutoRefresh& autoRefresh() { return *autoRefresh_; }

    // Puts the colour on the view's page bodies; a text that is no colour changes nothing.
    void applyBackground(CFixedHtmlView& view, const std::string& colour);
    // The style sheet that gives page bodies the colour, empty when the text is no colour.
    static std::string backgroundStyle(const std::string& colour);
    // "#rrggbb" in lower-case digits for a colour stored red in the low byte.
    static std::string colourText(int colour);

    // Animations are off when the platform value says "no".
    bool animationsDisabled() const;
    // Opens the links the selection of the active page covers wholly, in document order.
    void openSelectedLinks();
    static std::string selectedLinksScript();

  private:
    void registerRefreshCommands(CommandTable& commands);
    void registerBackgroundCommands(CommandTable& commands);
    void registerTextSizeCommands(CommandTable& commands);
    void registerZoomCommands(CommandTable& commands);
    void registerEncodingCommands(CommandTable& commands);
    void registerScrollCommands(CommandTable& commands);
    void chooseEncoding(int command);
    void setTextSize(CFixedHtmlView& view, int index);
    void zoomPages(const std::string& script);
    void stepZoom(CFixedHtmlView& view, bool more);
    void toggleAnimations();
    void viewOpened(CFixedHtmlView& view);
    void pageCommitted(CFixedHtmlView& view);
    CFixedHtmlView* activeView();

    PageServices& services_;
    CWindowManager& windows_;
    std::unique_ptr<AutoScroll> autoScroll_;
    std::unique_ptr<AutoRefresh> autoRefresh_;
    // The colour last chosen in the colour dialog during this run.
    int chosenColour_ = 0xFFFFFF;
};

}  // namespace velvane
