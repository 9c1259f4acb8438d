// The filter dialogs on GTK: what the controls change in their models, answered by a user
// stand-in that acts on the dialog while it runs.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>

#include "GuiTestSupport.h"
#include "app/settings/AppSettings.h"
#include "filters/AddToPopupModel.h"
#include "filters/ContentFilterPageModel.h"
#include "filters/FilterLists.h"
#include "filters/PopupConfirmModel.h"
#include "filters/PopupFilterPageModel.h"
#include "gtk/FilterDialogs.h"
#include "gtk/options/OptionsDialog.h"

namespace velvane::gui {
namespace {

// Runs act on the modal dialog once it is up, then answers it.
void whileOpen(std::function<void(Gtk::Dialog&)> act, int response) {
    // The dialog is picked only by being modal, not by its name, so each test relies on its own
    // dialog being the modal one that shows.
    answerDialogWhenShown([](Gtk::Dialog& dialog) { return dialog.get_modal(); }, std::move(act),
                          response);
}

TEST(FilterDialogsGuiTest, KillConfirmationHandsBackTheEditedAddressAndItsBoxes) {
    // With nullptr the dialogs have no parent window.
    FilterDialogs dialogs(nullptr);
    PopupConfirmModel model;
    model.address = "http://ads.test/pop?id=3";
    whileOpen(
        [](Gtk::Dialog& dialog) {
            EXPECT_EQ(dialog.get_title(), "Confirm Filter Auto Popup Ad Window");
            auto& field = named<Gtk::Entry>(dialog, "filter-address");
            EXPECT_EQ(field.get_text(), "http://ads.test/pop?id=3");
            // Add to list starts unticked.
            EXPECT_FALSE(named<Gtk::CheckButton>(dialog, "popup-add-to-list").get_active());
            field.set_text("http://ads.test/pop*");
            named<Gtk::CheckButton>(dialog, "popup-add-to-list").set_active(true);
            named<Gtk::CheckButton>(dialog, "popup-dont-show-again").set_active(true);
        },
        Gtk::RESPONSE_CANCEL);
    // This blocks while the dialog runs, and the lambda acts from inside that run, so its
    // expectations are checked before this returns.
    EXPECT_FALSE(dialogs.confirmPopupKill(model));
    // Cancel keeps the window, but the boxes still count (the caller decides what they do).
    EXPECT_EQ(model.address, "http://ads.test/pop*");
    EXPECT_TRUE(model.addToList);
    EXPECT_TRUE(model.dontShowAgain);
}

TEST(FilterDialogsGuiTest, AddToPopupStartsWithClosePageTicked) {
    FilterDialogs dialogs(nullptr);
    AddToPopupModel model;
    model.address = "http://site.test/page";
    whileOpen(
        [](Gtk::Dialog& dialog) {
            EXPECT_EQ(dialog.get_title(), "Confirm");
            auto& close = named<Gtk::CheckButton>(dialog, "popup-close-page");
            // Close page starts ticked, unlike the boxes of the kill confirmation.
            EXPECT_TRUE(close.get_active());
            close.set_active(false);
        },
        Gtk::RESPONSE_OK);
    EXPECT_TRUE(dialogs.addToPopupFilter(model));
    EXPECT_FALSE(model.closePage);
    // The address field was left alone, so it comes back unchanged.
    EXPECT_EQ(model.address, "http://site.test/page");
}

TEST(FilterDialogsGuiTest, OptionPagesFollowTheirSwitchesAndEditTheLists) {
    AppSettings settings;
    CFilterLists lists;
    // Two entries go in the first list and none in the second; the deletion below removes the
    // first of them.
    lists.setPopupLists({"http://one.test/*", "http://two.test/*"}, {});
    OptionsModel model;
    // add hands back the page model, kept here to read what the dialog wrote into it.
    auto& popup = model.add(std::make_unique<PopupFilterPageModel>(settings, lists));
    auto& content = model.add(std::make_unique<ContentFilterPageModel>(settings, lists));
    OptionsDialog dialogs(nullptr);
    whileOpen(
        [](Gtk::Dialog& dialog) {
            auto& killPop = named<Gtk::CheckButton>(dialog, "kill-pop");
            auto& dup = named<Gtk::CheckButton>(dialog, "kill-dup-win");
            killPop.set_active(false);
            // Kill duplicate window is greyed while Kill popups is off and comes back when it is
            // on again.
            EXPECT_FALSE(dup.get_sensitive());
            killPop.set_active(true);
            EXPECT_TRUE(dup.get_sensitive());
            dup.set_active(false);

            auto& list = named<Gtk::TreeView>(dialog, "popup-filter-list");
            auto& killList = named<Gtk::CheckButton>(dialog, "kill-list-win");
            // The list is greyed while its switch is off, so the switch is turned back on before a
            // row is picked.
            killList.set_active(false);
            EXPECT_FALSE(list.is_sensitive());
            killList.set_active(true);
            list.get_selection()->select(Gtk::TreePath("0"));
            named<Gtk::Button>(dialog, "popup-filter-list-delete").clicked();
            named<Gtk::Button>(dialog, "popup-filter-list-insert").clicked();

            // Set to 83, the bound reads back as 80 after the run.
            named<Gtk::Scale>(dialog, "popup-bound").set_value(83);
            named<Gtk::CheckButton>(dialog, "use-url-filter").set_active(false);
            // Turning off the URL filter greys the content filter list.
            EXPECT_FALSE(named<Gtk::TreeView>(dialog, "content-filter-list").is_sensitive());
            named<Gtk::Entry>(dialog, "blank-content").set_text("[ad]");
        },
        Gtk::RESPONSE_OK);
    // OK makes run return true, and only then are the checks below made on the page models.
    EXPECT_TRUE(dialogs.run(model));
    // The box was cleared after its switch came back on, so the false comes from the box itself.
    EXPECT_FALSE(popup.killDupWin);
    EXPECT_EQ(popup.filterList.items(),
              (std::vector<std::string>{"http://two.test/*", "http://www."}));
    EXPECT_EQ(popup.bound(), 80);
    EXPECT_FALSE(content.useUrlFilter);
    EXPECT_EQ(content.blankContent, "[ad]");
}

}  // namespace
}  // namespace velvane::gui
