#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/language/DialogTranslator.h"
#include "pagedata/LinkListModel.h"
#include "pagedata/LinkListView.h"
#include "platform/PlatformServices.h"
#include "ui/CommandTable.h"

namespace velvane {

struct AppSettings;

// "Link List": collects the links of the active page (every frame the script can reach) into a
// modeless window, created once, where they are filtered, ticked and opened, copied or cut.
class LinkList {
  public:
    struct Hooks {
        std::function<IPageEngine*()> activePage;
        // Opens the addresses in order through the open queue.
        std::function<void(std::vector<std::string> addresses)> openAll;
    };
    using ViewFactory = std::function<std::unique_ptr<ILinkListView>(LinkList&)>;

    // The script that lists the links: title and address of each anchor, one after the other.
    static const char* const kCollectScript;

    // The window's own texts in its language section (the tool bar, columns and caption come
    // from the string table).
    enum TextId : int { kNameLabelId = 1001, kUrlLabelId };
    static TranslatableDialog texts(const Language& language);

    LinkList(PlatformServices& platform, AppSettings& settings, std::string settingsFile,
             Hooks hooks);
    ~LinkList();

    void setViewFactory(ViewFactory factory) { factory_ = std::move(factory); }
    // 33019 on the main frame; the window's tool bar commands on toolbar().
    void registerCommands(CommandTable& frameCommands);
    CommandTable& toolbar() { return toolbar_; }

    // Command 33019: collects the active page's links and shows them.
    void collect();
    // The links of a page as the script returned them (a JSON array); false when unreadable.
    bool showLinks(const std::string& json);

    LinkListModel& model() { return model_; }
    ILinkListView* view() { return view_.get(); }

    // ---- what the window reports
    void onFilter(LinkListModel::FilterField field, const std::string& text);
    void onRowActivated(std::size_t row);
    // A right click on a row: the address (onAddress) or the title in the input dialog.
    void onRowContext(std::size_t row, bool onAddress);

    // The exit sequence: writes the window's place (only width -1 when maximised) and destroys
    // it.
    void destroyWindow();

  private:
    void registerToolbar();
    void updateCaption();
    void open();
    void copyUrls();
    void edit();

    PlatformServices& platform_;
    AppSettings& settings_;
    std::string settingsFile_;
    Hooks hooks_;
    ViewFactory factory_;
    std::unique_ptr<ILinkListView> view_;
    LinkListModel model_;
    CommandTable toolbar_;
    // Each collection answers only its own script.
    unsigned collection_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace velvane
