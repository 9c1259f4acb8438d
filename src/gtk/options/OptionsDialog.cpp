/*
 * Runs a modal options dialog: a translated caption with OK and Cancel, a list of page captions on
 * the left, and on the right a stack holding one scrolled view per OptionsModel page. Stack
 * children are named by page index, so selecting list row i tells the model that page i is current
 * and shows the child named i. The views and their scrolled windows are owned by local vectors and
 * live until run() returns. run() returns true only when the dialog ended with OK.
 */
#include "gtk/options/OptionsDialog.h"

#include <memory>
#include <vector>

#include "app/language/Language.h"
#include "filters/ContentFilterPageModel.h"
#include "filters/PopupFilterPageModel.h"
#include "filters/subscriptions/SubscriptionsPageModel.h"
#include "gtk/AddressDialogText.h"
#include "gtk/FilterDialogsContentPage.h"
#include "gtk/FilterDialogsPopupPage.h"
#include "gtk/GtkDialogs.h"
#include "gtk/options/FieldPageView.h"
#include "gtk/options/GesturePageView.h"
#include "gtk/options/SubscriptionsPageView.h"
#include "gtk/options/TypedEntriesPageView.h"
#include "mouse/GestureOptionsPage.h"
#include "search/TypedEntriesPage.h"
#include "ui/options/FieldOptionsPage.h"

namespace velvane {
namespace {

using Text = AddressDialogText;

// The English texts are the fallback. Ids 1 and 2 name OK and Cancel for translation in the
// kSection section.
TranslatableDialog texts() {
    TranslatableDialog dialog{OptionsDialog::kSection,
                              "VelvaneBrowser Options",
                              {{1, DialogControl::Kind::Button, "OK", {}, -1},
                               {2, DialogControl::Kind::Button, "Cancel", {}, -1}}};
    DialogTranslator(currentLanguage()).translate(dialog);
    return dialog;
}

// The view of one page and its caption in the page list.
std::pair<std::unique_ptr<Gtk::Widget>, std::string> viewOf(OptionsPage& page) {
    // The types are tested in order, and the first match picks the view.
    if (auto* fields = dynamic_cast<FieldOptionsPage*>(&page)) {
        auto view = std::make_unique<FieldPageView>(*fields);
        // The caption is read into a local before the view is moved into the pair.
        std::string caption = view->texts().caption;
        return {std::move(view), caption};
    }
    if (auto* popup = dynamic_cast<PopupFilterPageModel*>(&page)) {
        auto view = std::make_unique<FilterDialogsPopupPage>(*popup);
        std::string caption = view->texts().caption;
        return {std::move(view), caption};
    }
    if (auto* content = dynamic_cast<ContentFilterPageModel*>(&page)) {
        auto view = std::make_unique<FilterDialogsContentPage>(*content);
        std::string caption = view->texts().caption;
        return {std::move(view), caption};
    }
    if (auto* subscriptions = dynamic_cast<SubscriptionsPageModel*>(&page)) {
        auto view = std::make_unique<SubscriptionsPageView>(*subscriptions);
        std::string caption = view->texts().caption;
        return {std::move(view), caption};
    }
    if (auto* gestures = dynamic_cast<GestureOptionsPage*>(&page)) {
        auto view = std::make_unique<GesturePageView>(*gestures);
        std::string caption = view->texts().caption;
        return {std::move(view), caption};
    }
    if (auto* typed = dynamic_cast<TypedEntriesPage*>(&page)) {
        auto view = std::make_unique<TypedEntriesPageView>(*typed);
        std::string caption = view->texts().caption;
        return {std::move(view), caption};
    }
    // A page of any other type gets an empty label, with its caption taken from the model's own
    // dialog.
    return {std::make_unique<Gtk::Label>(), page.dialog(currentLanguage()).caption};
}

}  // namespace

bool OptionsDialog::run(OptionsModel& model) {
    const TranslatableDialog translated = texts();
    Gtk::Dialog dialog(Text::valid(translated.caption), true);
    dialog.set_name("options-dialog");
    if (parent_) {
        dialog.set_transient_for(*parent_);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    // Fits a 1024 x 768 screen with room for the panel; long pages scroll.
    dialog.set_default_size(780, 560);
    Text::addButtons(dialog, translated);

    Gtk::Box body(Gtk::ORIENTATION_HORIZONTAL, 8);
    body.set_border_width(6);
    Gtk::ScrolledWindow listScroll;
    listScroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    Gtk::ListBox list;
    list.set_name("options-page-list");
    list.set_selection_mode(Gtk::SELECTION_BROWSE);
    listScroll.add(list);
    listScroll.set_size_request(170, -1);
    Gtk::Stack pages;
    pages.set_name("options-pages");
    pages.set_hexpand(true);

    std::vector<std::unique_ptr<Gtk::Widget>> views;
    std::vector<std::unique_ptr<Gtk::ScrolledWindow>> scrolls;
    // Page i is stored as stack child "i", matching the list row's index. Page 3 becomes "3".
    for (int i = 0; i < model.size(); ++i) {
        auto [view, caption] = viewOf(model.page(i));
        auto scroll = std::make_unique<Gtk::ScrolledWindow>();
        scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
        scroll->add(*view);
        pages.add(*scroll, std::to_string(i));
        auto* row = Gtk::manage(new Gtk::Label(Text::valid(caption)));
        row->set_xalign(0.0f);
        row->set_margin_start(6);
        row->set_margin_end(6);
        row->set_margin_top(3);
        row->set_margin_bottom(3);
        list.append(*row);
        views.push_back(std::move(view));
        scrolls.push_back(std::move(scroll));
    }
    // Capturing locals by reference holds only because the handler can fire while run() is still
    // on the stack. A null row means the selection was cleared.
    list.signal_row_selected().connect([&](Gtk::ListBoxRow* row) {
        if (!row) return;
        model.setCurrentPage(row->get_index());
        pages.set_visible_child(std::to_string(row->get_index()));
    });
    body.pack_start(listScroll, Gtk::PACK_SHRINK);
    body.pack_start(pages, Gtk::PACK_EXPAND_WIDGET);
    dialog.get_content_area()->pack_start(body, Gtk::PACK_EXPAND_WIDGET);

    // Shown first, because a stack only switches to a visible child, so selecting the saved page
    // earlier would not show it.
    dialog.show_all();
    // Selecting the row runs the handler above, which shows the model's current page. An index
    // with no row leaves the selection empty.
    if (Gtk::ListBoxRow* row = list.get_row_at_index(model.currentPage())) list.select_row(*row);
    const bool ok = GtkDialogs::runModal(dialog) == Gtk::RESPONSE_OK;
    dialog.hide();
    return ok;
}

}  // namespace velvane
