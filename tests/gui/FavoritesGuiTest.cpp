// Favorites in the running program: Ctrl+D adds the page as a favourite that the Favorites Bar
// shows and opens; a ".url" file another program writes into the folder appears by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "favorites/CFavorites.h"
#include "favorites/InternetShortcut.h"
#include "gtk/GtkProgram.h"
#include "ui/DynamicMenus.h"
#include "ui/MenuLayouts.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane::gui {
namespace {

class FavoritesGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = std::make_unique<GtkProgram>(folder_.programOptions());
        ASSERT_EQ(program_->start(CommandLine{}), CVelvaneApp::StartResult::Run);
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }

    CMainFrame& frame() { return *program_->app().frame(); }
    std::string favorites() const { return folder_.path() + "Favorites/"; }

    // The Favorites Bar's button showing label, or nullptr.
    Gtk::ToolButton* barButton(const std::string& label) {
        Gtk::Widget* bar = findNamed(program_->window().window(), "favorites-bar");
        if (!bar) return nullptr;
        for (Gtk::Widget* child : dynamic_cast<Gtk::Container*>(bar)->get_children())
            if (auto* button = dynamic_cast<Gtk::ToolButton*>(child);
                button && button->get_label() == label)
                return button;
        return nullptr;
    }
    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(FavoritesGuiTest, CtrlDAddsThePageAndTheBarOpensIt) {
    server_.serveHtml("/kept", "Kept Page", "<p>kept</p>");
    frame().windows().openUrl(server_.url("/kept"), true);
    ASSERT_TRUE(waitUntil([&] {
        CChildFrame* active = frame().windows().activeWindow();
        return active && active->title == "Kept Page";
    }));

    // The dialog proposes the page's title; OK keeps it.
    answerDialogWhenShown(
        [](Gtk::Dialog& dialog) { return dialog.get_name() == "add-favorite-dialog"; },
        [](Gtk::Dialog&) {}, Gtk::RESPONSE_OK);
    keyEvent(GTK_WIDGET(program_->window().window().gobj()), GDK_KEY_d, GDK_CONTROL_MASK);
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(favorites() + "Kept Page.url"); }));
    EXPECT_EQ(InternetShortcut::read(favorites() + "Kept Page.url").url, server_.url("/kept"));

    ASSERT_TRUE(waitUntil([&] { return barButton("Kept Page") != nullptr; }));
    EXPECT_EQ(barButton("Kept Page")->get_tooltip_text(), server_.url("/kept"));
    // The Favorites menu, as it fills when it opens, holds it too.
    std::vector<MenuItem> menu;
    frame().dynamicMenus().fill(menu_marker::Favorites, menu);
    EXPECT_TRUE(std::any_of(menu.begin(), menu.end(),
                            [](const MenuItem& item) { return item.caption == "Kept Page"; }));
    // Favorites open in a new page window by default.
    g_signal_emit_by_name(barButton("Kept Page")->gobj(), "clicked");
    ASSERT_TRUE(waitUntil([&] {
        return frame().windows().windowCount() == 2 &&
               frame().windows().tabWindow(1)->title == "Kept Page";
    }));
}

TEST_F(FavoritesGuiTest, AFileWrittenByAnotherProgramAppears) {
    server_.serveHtml("/outside", "Outside", "<p>outside</p>");
    ASSERT_TRUE(waitForPostedWork());
    ASSERT_TRUE(InternetShortcut{server_.url("/outside")}.write(favorites() + "From Outside.url"));
    ASSERT_TRUE(waitUntil([&] { return barButton("From Outside") != nullptr; }));
}

}  // namespace
}  // namespace velvane::gui
