// The favorites side panel and the organize window in the running program: a click opens a
// favourite, a drop moves it into a folder, the row menu deletes it, the status bar shows the
// selected favourite's address, and the organize window shows the tree with its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "favorites/CFavorites.h"
#include "favorites/FavoritesTree.h"
#include "favorites/InternetShortcut.h"
#include "gtk/GtkProgram.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/SideBar.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

namespace fs = std::filesystem;

class FavoritesPanelGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(favorites() + "Sub");
        server_.serveHtml("/alpha", "Alpha Page", "<p>alpha</p>");
        ASSERT_TRUE(InternetShortcut{server_.url("/alpha")}.write(favorites() + "Alpha.url"));
        ASSERT_TRUE(InternetShortcut{server_.url("/beta")}.write(favorites() + "Beta.url"));
        program_ = std::make_unique<GtkProgram>(folder_.programOptions());
        ASSERT_EQ(program_->start(CommandLine{}), CVelvaneApp::StartResult::Run);
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }

    CMainFrame& frame() { return *program_->app().frame(); }
    std::string favorites() const { return folder_.path() + "Favorites/"; }
    FavoritesTreeView& view() { return program_->favoritesPanel()->view(); }
    // The node of an entry of the panel's tree, and its row (empty when not shown).
    int node(const std::string& name, int folder = FavoritesTree::kRoot) {
        for (int id : view().model().shownChildren(folder))
            if (view().model().node(id)->name == name) return id;
        return -1;
    }
    Gtk::TreePath row(const std::string& name, int folder = FavoritesTree::kRoot) {
        return view().pathOf(node(name, folder));
    }
    std::string statusText() {
        auto* label =
            dynamic_cast<Gtk::Label*>(findNamed(program_->window().window(), "status-text"));
        return label ? std::string(label->get_text()) : "";
    }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(FavoritesPanelGuiTest, ThePanelOpensMovesAndDeletesFavourites) {
    frame().onCommand(cmd::SideBarFavorites);
    ASSERT_TRUE(waitUntil(
        [&] { return program_->favoritesPanel()->get_mapped() && !row("Alpha").empty(); }));
    EXPECT_FALSE(row("Sub").empty());

    view().tree().get_selection()->select(row("Alpha"));
    EXPECT_TRUE(waitUntil([&] { return statusText() == server_.url("/alpha"); }));

    view().clickRow(row("Alpha"), 1);
    ASSERT_TRUE(waitUntil([&] {
        CChildFrame* active = frame().windows().activeWindow();
        return active && active->title == "Alpha Page";
    }));

    // Dropped on the folder: the file moves, and the menus follow.
    ASSERT_TRUE(view().dropRow(row("Alpha"), row("Sub"), Gtk::TREE_VIEW_DROP_INTO_OR_AFTER, false));
    EXPECT_TRUE(fs::exists(favorites() + "Sub/Alpha.url"));
    EXPECT_FALSE(fs::exists(favorites() + "Alpha.url"));
    view().tree().expand_row(row("Sub"), false);
    EXPECT_FALSE(row("Alpha", node("Sub")).empty());
    ASSERT_TRUE(waitUntil([&] {
        for (const MenuItem& item : frame().favorites().menus().topItems())
            if (item.caption == "Alpha") return false;
        return true;
    }));

    // The row menu's Delete removes the favourite at once.
    view().clickRow(row("Beta"), 3);
    ASSERT_NE(view().rowMenu(), nullptr);
    Gtk::MenuItem* remove = nullptr;
    for (Gtk::Widget* child : view().rowMenu()->get_children())
        if (auto* item = dynamic_cast<Gtk::MenuItem*>(child); item && item->get_label() == "Delete")
            remove = item;
    ASSERT_NE(remove, nullptr);
    remove->activate();
    view().rowMenu()->popdown();
    EXPECT_FALSE(fs::exists(favorites() + "Beta.url"));
    EXPECT_TRUE(row("Beta").empty());
    EXPECT_FALSE(row("Sub").empty());
}

TEST_F(FavoritesPanelGuiTest, OrganizeWindowShowsTheTreeAndRebuildsTheMenusAfter) {
    ASSERT_TRUE(frame().commands().isEnabled(cmd::OrganizeFavorites));
    bool sawButtons = false;
    answerDialogWhenShown(
        [](Gtk::Dialog& dialog) { return dialog.get_name() == "organize-favorites"; },
        [&](Gtk::Dialog& dialog) {
            sawButtons = findNamed(dialog, "create-folder") && findNamed(dialog, "rename") &&
                         findNamed(dialog, "move") && findNamed(dialog, "delete");
            // A folder made while the window is open reaches the menus when it closes.
            fs::create_directories(favorites() + "Made Here");
        },
        Gtk::RESPONSE_CLOSE);
    frame().onCommand(cmd::OrganizeFavorites);
    EXPECT_TRUE(sawButtons);
    ASSERT_TRUE(waitUntil([&] {
        for (const MenuItem& item : frame().favorites().menus().topItems())
            if (item.caption == "Made Here") return true;
        return false;
    }));
}

}  // namespace
}  // namespace velvane::gui
