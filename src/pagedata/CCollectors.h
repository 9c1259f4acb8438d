#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pagedata/CollectorFile.h"
#include "pagedata/CollectorView.h"
#include "pagedata/PageScriptRunner.h"
#include "platform/PlatformServices.h"
#include "ui/CommandTable.h"

namespace velvane {

struct AppPaths;
struct AppSettings;

// The collectors: the text, output and script pages with their window and files, the collector
// line that other features add to them, the filtered-item count and the page script runner.
class CCollectors {
  public:
    // Each page holds at most this many characters.
    static constexpr std::size_t kPageLimit = 1048576;
    // Opacity range of the transparent mode.
    static constexpr int kMinOpacity = 5;
    static constexpr int kOpaque = 255;
    // How often the pages are written while the window exists.
    static constexpr int kWriteIntervalMs = 5000;

    // What the collectors need from the main frame.
    struct Hooks {
        std::function<IPageEngine*()> activePage;
        std::function<std::vector<IPageEngine*>()> allPages;  // tab order
        std::function<void(const std::string& url)> openInNewPage;
        std::function<void(const std::string& text)> statusText;
        // Saves an image dropped on the window: a local file, or the address of an image dragged
        // out of a page. Filled by page saving, which adds the image-saved line itself.
        std::function<void(const std::string& source)> saveImage;
    };
    // Makes the toolkit window; it reports the user's actions back to these collectors.
    using ViewFactory = std::function<std::unique_ptr<ICollectorView>(CCollectors&)>;

    CCollectors(PlatformServices& platform, AppSettings& settings, const AppPaths& paths,
                Hooks hooks);
    ~CCollectors();
    CCollectors(const CCollectors&) = delete;
    CCollectors& operator=(const CCollectors&) = delete;

    Hooks& hooks() { return hooks_; }
    void setViewFactory(ViewFactory factory) { factory_ = std::move(factory); }
    // The main frame's command 33016 (show the window, or close it when it is visible).
    void registerCommands(CommandTable& frameCommands);

    // ---- the collector line
    // Adds a line of a kind (0 text collector, 11-15 and others output collector). A kind-11
    // line counts one filtered item itself, whether or not it is kept.
    void addLine(const std::string& text, int kind);
    int filteredItemCount() const { return filteredItems_; }
    // A filtered item that gets no line.
    void countFilteredItem() { ++filteredItems_; }

    // ---- the window's life
    // The delayed initialisation: creates the window hidden and loads the pages from their files.
    void createWindow();
    // Command 33016.
    void toggleWindow();
    // Writes the three pages to their files and hides the window; it keeps receiving lines.
    void closeWindow();
    // The exit sequence: writes the window rectangle, empties the output page when
    // OutputAutoClean is on, writes the pages and destroys the window.
    void destroyWindow();
    bool windowExists() const { return view_ != nullptr; }
    ICollectorView* view() { return view_.get(); }
    // CollectorTrans changed in the options: the window takes it at once.
    void applyTransparency();
    int opacity() const { return opacity_; }

    // ---- what the window reports
    // A tool bar command (61208-61270), Ctrl+S included.
    void onCommand(int id);
    void onDrop(const CollectorDrop& drop);

    // Which of the forms a drag offers the window takes, in the order of the drop rules: a link
    // (address and title), then plain text, and only a drag without either goes the file and
    // image route. An image inside a link is collected as the link, whose address it carries.
    enum class DropRoute { None, Link, Text, Files, Image };
    struct DropChoice {
        DropRoute route = DropRoute::None;
        std::string target;  // the data form to ask the drag for
    };
    static constexpr const char* kLinkTarget = "_NETSCAPE_URL";
    static constexpr const char* kUriListTarget = "text/uri-list";
    static constexpr std::array<const char*, 5> kTextTargets = {
        "UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING", "TEXT"};
    static DropChoice chooseDrop(const std::vector<std::string>& offered);
    void onDoubleClick(CollectorPage page);
    void onCloseBox() { closeWindow(); }

    PageScriptRunner& scriptRunner() { return runner_; }

  private:
    static constexpr int kWriteTimer = 1;

    void registerToolbar();
    std::string pageFile(CollectorPage page) const;
    CollectorFile& file(CollectorPage page) { return files_[static_cast<std::size_t>(page)]; }
    void writePages();
    void destroyView(bool writeRectangle);
    int configuredOpacity() const;
    void message(int id, int style);

    void save();
    void clean();
    void toggleTransparency();
    void runSelectedScript();
    void openSelectedText();
    void openCursorLine();
    void openIfAddress(const std::string& text);

    PlatformServices& platform_;
    AppSettings& settings_;
    const AppPaths& paths_;
    Hooks hooks_;
    ViewFactory factory_;
    std::unique_ptr<ICollectorView> view_;
    std::array<CollectorFile, 3> files_{CollectorFile({}), CollectorFile({}), CollectorFile({})};
    CommandTable toolbar_;
    PageScriptRunner runner_;
    int opacity_ = kOpaque;
    int filteredItems_ = 0;
};

}  // namespace velvane
