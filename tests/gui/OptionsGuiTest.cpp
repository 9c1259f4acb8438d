// The options dialog in the running program: opened from the Tools menu, a page changed, OK,
// and the program following the new value now and after a restart.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "ProgramFolder.h"
#include "app/settings/IniFile.h"
#include "gtk/GtkProgram.h"
#include "search/CSearch.h"
#include "tools/DownloadManagerHandOff.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

// Acts on the options dialog once it is up, then answers it.
void whileOptionsOpen(std::function<void(Gtk::Dialog&)> act, int response) {
    answerDialogWhenShown([](Gtk::Dialog& dialog) { return dialog.get_name() == "options-dialog"; },
                          std::move(act), response);
}

class OptionsGuiTest : public ::testing::Test {
  protected:
    void start() {
        program_ = folder_.startProgram();
        ASSERT_TRUE(program_);
    }
    void TearDown() override {
        if (program_) program_->app().exitSequence(true);
    }
    CMainFrame& frame() { return *program_->app().frame(); }

    // The Tools menu's "&VelvaneBrowser Options..." item, as the user picks it.
    void chooseOptionsFromToolsMenu() {
        Gtk::Widget* item = findWidget(program_->window().window(), [](Gtk::Widget& w) {
            auto* menuItem = dynamic_cast<Gtk::MenuItem*>(&w);
            // The caption's label may sit beside the item's image.
            return menuItem && menuItem->get_child() &&
                   findWidget(*menuItem->get_child(), [](Gtk::Widget& inner) {
                       auto* label = dynamic_cast<Gtk::Label*>(&inner);
                       return label && label->get_label().find("VelvaneBrowser Options") !=
                                           std::string::npos;
                   });
        });
        ASSERT_NE(item, nullptr);
        static_cast<Gtk::MenuItem*>(item)->activate();
    }

    ProgramFolder folder_;
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(OptionsGuiTest, NewSequenceChangedInTheDialogPlacesTheNextPageAndSurvivesARestart) {
    start();
    // Whatever the start-up opened, three pages are open before the options change.
    while (frame().pageCount() < 3) {
        const int count = frame().pageCount();
        frame().onCommand(cmd::BlankPage);
        ASSERT_TRUE(waitUntil([&] { return frame().pageCount() == count + 1; }));
    }
    frame().activate(0);
    ASSERT_TRUE(waitUntil([&] { return frame().activeIndex() == 0; }));

    bool sawPage = false;
    whileOptionsOpen(
        [&sawPage](Gtk::Dialog& dialog) {
            auto& list = named<Gtk::ListBox>(dialog, "options-page-list");
            list.select_row(*list.get_row_at_index(1));  // Window
            auto& sequence = named<Gtk::ComboBoxText>(dialog, "NewSequence");
            sawPage = sequence.is_visible() && sequence.get_active_row_number() == 1;  // Next
            sequence.set_active(0);                                                    // Tail
        },
        Gtk::RESPONSE_OK);
    chooseOptionsFromToolsMenu();
    EXPECT_TRUE(sawPage);
    EXPECT_EQ(frame().settings().newSequence, 0);

    // With the first tab active, a new page now goes to the end, not next to it.
    frame().onCommand(cmd::BlankPage);
    ASSERT_TRUE(waitUntil([&] { return frame().pageCount() == 4; }));
    ASSERT_TRUE(waitUntil([&] { return frame().activeIndex() != 0; }));
    EXPECT_EQ(frame().activeIndex(), 3);

    program_->app().exitSequence(true);
    program_.reset();
    EXPECT_EQ(folder_.setting("NewSequence"), 0);
    start();
    EXPECT_EQ(frame().settings().newSequence, 0);
}

TEST_F(OptionsGuiTest, InvalidNumberKeepsTheDialogAndCancelWritesNothing) {
    start();
    int messages = 0;
    // The refusal's message box comes first; the dialog is shown again behind it.
    whileOptionsOpen(
        [](Gtk::Dialog& dialog) { named<Gtk::Entry>(dialog, "Interval").set_text("-5"); },
        Gtk::RESPONSE_OK);
    Glib::signal_timeout().connect(
        [&messages] {
            for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                auto* box = dynamic_cast<Gtk::MessageDialog*>(window);
                if (!box || !box->get_visible()) continue;
                ++messages;
                // The dialog comes back; this time it is cancelled.
                whileOptionsOpen([](Gtk::Dialog&) {}, Gtk::RESPONSE_CANCEL);
                box->response(Gtk::RESPONSE_OK);
                return false;
            }
            return true;
        },
        50);
    frame().onCommand(cmd::Options);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(frame().settings().interval, 0);
    EXPECT_EQ(folder_.setting("Interval"), -99);
}

TEST_F(OptionsGuiTest, DeleteKeywordOpensTheTypedEntriesPageWhoseDeletionsAreStored) {
    start();
    frame().search().replaceKeywords({"third", "second", "first"});
    bool onPage = false;
    whileOptionsOpen(
        [&onPage](Gtk::Dialog& dialog) {
            auto& keywords = named<Gtk::TreeView>(dialog, "typed-keywords");
            onPage = keywords.is_visible();
            Gtk::TreePath first, last;
            first.push_back(0);
            last.push_back(2);
            keywords.get_selection()->select(first);
            keywords.get_selection()->select(last);
            named<Gtk::Button>(dialog, "typed-keywords-delete-selected").clicked();
        },
        Gtk::RESPONSE_OK);
    frame().onCommand(cmd::DeleteKeyword);
    EXPECT_TRUE(onPage);
    EXPECT_EQ(frame().search().history().keywords(), std::vector<std::string>{"second"});
    const IniFile settings(folder_.settingsFile());
    EXPECT_EQ(settings.readString("SearchKey", "key0", ""), "second");
    EXPECT_EQ(settings.readString("SearchKey", "key1", ""), "");
}

TEST_F(OptionsGuiTest, DownloadPageChoosesTheManagerAndItsTypesInTheirOwnFile) {
    start();
    // The managers are read by the delayed start.
    ASSERT_TRUE(waitUntil([&] { return frame().downloadManager().managers().size() >= 2; }));
    whileOptionsOpen(
        [](Gtk::Dialog& dialog) {
            auto& list = named<Gtk::ListBox>(dialog, "options-page-list");
            list.select_row(*list.get_row_at_index(5));  // Download
            auto& managers = named<Gtk::ComboBoxText>(dialog, "option-1016");
            if (managers.get_active_row_number() != 0) throw std::runtime_error("not on None");
            managers.set_active(2);  // the second manager of the file
            named<Gtk::Entry>(dialog, "option-1017").set_text(".exe; .msi");
        },
        Gtk::RESPONSE_OK);
    frame().onCommand(cmd::Options);
    const IniFile managers(folder_.path() + "User/DownManager.ini");
    EXPECT_EQ(managers.readInt("DownManager", "ManagerIndex", -1), 2);
    EXPECT_EQ(managers.readString("DownManager", "MonitorFileType", ""), ".EXE; .MSI");
    EXPECT_EQ(frame().downloadManager().chosen(), 2);
}

}  // namespace
}  // namespace velvane::gui
