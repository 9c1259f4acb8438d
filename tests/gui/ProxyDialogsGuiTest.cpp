// The proxy dialogs in the running program: Set Proxy with its Proxy Item dialog, and importing
// and exporting a proxy text file through the file dialogs and "Input Proxy Category".
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GuiTestSupport.h"
#include "ProgramFolder.h"
#include "app/settings/IniFile.h"
#include "gtk/GtkProgram.h"
#include "proxy/CProxy.h"
#include "ui/CommandIds.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

// Drives the proxy dialogs of a program started in SetUp. Each test registers
// answerDialogWhenShown handlers, matched by widget name or by file chooser type, that fill fields
// found by name and then respond. It then runs the command and checks the frame's settings, its
// proxy list or the files written, relying on the dialogs having been answered once onCommand
// returns. isDialog compares a dialog's widget name, and fileText reads a whole file as bytes.
bool isDialog(Gtk::Dialog& dialog, const char* name) {
    return dialog.get_name() == name;
}

// Read in binary so the CRLF line ends survive for the comparison.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProxyDialogsGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = folder_.startProgram();
        ASSERT_TRUE(program_);
        frame_ = program_->app().frame();
        // The proxy list is read by the delayed initialisation; a dialog opened before works
        // on the built-in categories alone.
        ASSERT_TRUE(waitUntil([&] { return program_->app().delayedInitialisationDone(); }));
    }
    void TearDown() override {
        // program_ is null when the test has already ended the program and reset it.
        if (program_) program_->app().exitSequence(true);
    }
    // The proxy list file in User/, read back after the program exits.
    std::string proxyFile() const { return folder_.path() + "User/Proxy.ini"; }

    ProgramFolder folder_;
    std::unique_ptr<GtkProgram> program_;
    CMainFrame* frame_ = nullptr;
};

TEST_F(ProxyDialogsGuiTest, SetProxyAddsAProxyChoosesItAndTheListIsWritten) {
    ASSERT_TRUE(frame_->commands().isEnabled(cmd::SetProxy));
    // The Proxy Item dialog comes up from inside Set Proxy.
    answerDialogWhenShown([](Gtk::Dialog& d) { return isDialog(d, "proxy-item-dialog"); },
                          [](Gtk::Dialog& d) {
                              named<Gtk::Entry>(d, "proxy-item-name").set_text("Office");
                              named<Gtk::Entry>(d, "proxy-item-url").set_text(" 10.7.7.7:3128 ");
                              named<Gtk::ComboBoxText>(d, "proxy-item-speed").set_active(4);
                          },
                          Gtk::RESPONSE_OK);
    bool sawStart = false;
    answerDialogWhenShown([](Gtk::Dialog& d) { return isDialog(d, "set-proxy-dialog"); },
                          [&sawStart](Gtk::Dialog& d) {
                              auto& categories = named<Gtk::TreeView>(d, "proxy-categories");
                              Gtk::TreePath first;
                              // Row 0 of the category tree is selected, so insert adds the proxy
                              // to it.
                              first.push_back(0);  // "Proxy Server"
                              categories.get_selection()->select(first);
                              auto& bypass = named<Gtk::Entry>(d, "proxy-bypass");
                              // sawStart records that the bypass field is editable and holds
                              // "<local>" before it is overwritten.
                              sawStart = bypass.get_sensitive() && bypass.get_text() == "<local>";
                              bypass.set_text("*.corp.test");
                              // Insert opens the Proxy Item dialog, which the first handler
                              // answers.
                              named<Gtk::Button>(d, "proxy-insert").clicked();
                              named<Gtk::CheckButton>(d, "proxy-enable-server").set_active(true);
                          },
                          Gtk::RESPONSE_OK);
    frame_->onCommand(cmd::SetProxy);
    EXPECT_TRUE(sawStart);
    const AppSettings& settings = frame_->settings();
    EXPECT_EQ(settings.enableProxy, 1);
    // The spaces around the address are gone; the settings' bypass has " <local>" after the typed
    // text, while the written category keeps "*.corp.test" alone.
    EXPECT_EQ(settings.currentProxy, "10.7.7.7:3128");
    EXPECT_EQ(settings.currentProxyName, "Office");
    EXPECT_EQ(settings.proxyByPass, "*.corp.test <local>");

    program_->app().exitSequence(true);
    // Exiting and resetting first means the file is read after the program has written it, and
    // TearDown then has nothing to end.
    program_.reset();
    const ProxyList written = ProxyList::read(proxyFile(), "", ProxyCategoryNames{});
    // front is the "Proxy Server" category selected as row 0; the new proxy is the last one in it.
    const ProxyCategory& servers = written.categories().front();
    ASSERT_FALSE(servers.proxies.empty());
    EXPECT_EQ(servers.proxies.back().address, "10.7.7.7:3128");
    EXPECT_EQ(servers.proxies.back().name, "Office");
    EXPECT_EQ(servers.proxies.back().speed, 4);
    EXPECT_EQ(servers.bypass, "*.corp.test");
}

TEST_F(ProxyDialogsGuiTest, ImportIntoANewCategoryAndExportItBack) {
    ASSERT_TRUE(frame_->commands().isEnabled(cmd::ImportProxy));
    const std::string source =
        folder_.writeFile("list.txt", "10.3.3.3:80#First\n10.4.4.4:8080@SOCKS#Second\n");
    answerDialogWhenShown(
        [](Gtk::Dialog& d) { return dynamic_cast<Gtk::FileChooserDialog*>(&d) != nullptr; },
        [&source](Gtk::Dialog& d) {
            dynamic_cast<Gtk::FileChooserDialog&>(d).set_filename(source);
            // The chooser takes the file name in the background, so the handler waits until it
            // reports that name before accepting.
            ASSERT_TRUE(waitUntil(
                [&] { return dynamic_cast<Gtk::FileChooserDialog&>(d).get_filename() == source; }));
        },
        Gtk::RESPONSE_ACCEPT);
    answerDialogWhenShown([](Gtk::Dialog& d) { return isDialog(d, "proxy-category-dialog"); },
                          [](Gtk::Dialog& d) {
                              auto& box = named<Gtk::ComboBoxText>(d, "proxy-category-name");
                              // The name is typed into the combo's entry, so a name not yet listed
                              // makes a new category; clean is ticked.
                              box.get_entry()->set_text("Imported");
                              named<Gtk::CheckButton>(d, "proxy-category-clean").set_active(true);
                          },
                          Gtk::RESPONSE_OK);
    frame_->onCommand(cmd::ImportProxy);
    const auto& categories = frame_->proxy().list().categories();
    const ProxyCategory* imported = nullptr;
    for (const ProxyCategory& category : categories)
        if (category.name == "Imported") imported = &category;
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->proxies.size(), 2u);
    // The SOCKS line is kept as "socks=" in front of the address.
    EXPECT_EQ(imported->proxies[1].address, "socks=10.4.4.4:8080");

    const std::string target = folder_.path() + "exported.txt";
    answerDialogWhenShown(
        [](Gtk::Dialog& d) { return isDialog(d, "proxy-category-dialog"); },
        [](Gtk::Dialog& d) {
            // On export the clean box is greyed out.
            EXPECT_FALSE(named<Gtk::CheckButton>(d, "proxy-category-clean").get_sensitive());
            named<Gtk::ComboBoxText>(d, "proxy-category-name").get_entry()->set_text("Imported");
        },
        Gtk::RESPONSE_OK);
    answerDialogWhenShown(
        [](Gtk::Dialog& d) { return dynamic_cast<Gtk::FileChooserDialog*>(&d) != nullptr; },
        [&target](Gtk::Dialog& d) {
            auto& chooser = dynamic_cast<Gtk::FileChooserDialog&>(d);
            const std::string folder = target.substr(0, target.rfind('/'));
            chooser.set_current_folder(folder);
            // The chooser takes the folder in the background; a name answered before that
            // is checked against no folder.
            ASSERT_TRUE(waitUntil([&] { return chooser.get_current_folder() == folder; }));
            chooser.set_current_name("exported.txt");
        },
        Gtk::RESPONSE_ACCEPT);
    frame_->onCommand(cmd::ExportProxy);
    // Export gives the untyped first line the type HTTP and ends every line with CRLF.
    EXPECT_EQ(fileText(target), "10.3.3.3:80@HTTP#First\r\n10.4.4.4:8080@SOCKS#Second\r\n");
}

}  // namespace
}  // namespace velvane::gui
