// The first start of a new user, and what a running instance knows about its dialogs.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>

#include "GuiTestSupport.h"
#include "ProgramFolder.h"
#include "app/HomePage.h"
#include "gtk/GtkProgram.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

TEST(StartupGuiTest, FirstStartShowsTheHomePage) {
    ProgramFolder folder;
    folder.setSetting("StartupMode", 2);  // the shipped "Last Visited", with nothing visited yet
    auto program = folder.startProgram();
    CMainFrame& frame = *program->app().frame();
    const std::string home = HomePage::address(program->app().paths());
    ASSERT_TRUE(waitUntil([&] {
        return frame.pageCount() == 1 && frame.page(0).title == "Home Page";
    })) << "pages: "
        << frame.pageCount();
    EXPECT_EQ(frame.page(0).view().location(), home);
    // The search box is there, with no network needed to show it.
    EXPECT_EQ(script(frame.page(0).view().engine(),
                     "document.querySelector('form input[type=search]') !== null"),
              "true");
    program->app().exitSequence(true);
}

// Answers the first modal dialog that comes up, after noting whether the program counted it.
void answerModalDialog(GtkDialogs& dialogs, std::optional<bool>& countedWhileOpen) {
    Glib::signal_timeout().connect(
        [&dialogs, &countedWhileOpen] {
            for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                auto* dialog = dynamic_cast<Gtk::Dialog*>(window);
                if (!dialog || !dialog->get_visible()) continue;
                countedWhileOpen = dialogs.modalDialogOpen();
                dialog->response(Gtk::RESPONSE_CANCEL);
                return false;
            }
            return true;
        },
        50);
}

TEST(StartupGuiTest, EveryModalDialogIsCounted) {
    ProgramFolder folder;
    auto program = folder.startProgram();
    CMainFrame& frame = *program->app().frame();
    ASSERT_FALSE(program->dialogs().modalDialogOpen());

    // Dialogs with views of their own: the language, the aliases, the filters' options.
    for (int command : {cmd::SelectLanguage, cmd::SetUrlAlias, cmd::Options}) {
        SCOPED_TRACE(command);
        std::optional<bool> counted;
        answerModalDialog(program->dialogs(), counted);
        frame.onCommand(command);
        ASSERT_TRUE(waitUntil([&] { return counted.has_value(); })) << "no dialog came up";
        EXPECT_TRUE(*counted);
        EXPECT_FALSE(program->dialogs().modalDialogOpen());
    }
    program->app().exitSequence(true);
}

}  // namespace
}  // namespace velvane::gui
