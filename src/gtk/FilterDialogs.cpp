/*
 * Shows the two popup filter questions as modal GTK dialogs built on one local helper,
 * AddressQuestion, which lays out a label, an editable address field and any number of check boxes
 * from the model's translated texts. Each FilterDialogs method builds the question from its model,
 * adds the model's check boxes with their current values, runs it and copies the field and boxes
 * back. confirmPopupKill writes the answers back whatever the response; addToPopupFilter leaves
 * the model untouched unless the dialog is accepted.
 */
#include "gtk/FilterDialogs.h"

#include "gtk/GtkDialogs.h"

#include "app/language/Language.h"
#include "filters/AddToPopupModel.h"
#include "filters/PopupConfirmModel.h"
#include "gtk/AddressDialogText.h"

namespace velvane {
namespace {

using Text = AddressDialogText;

// A small dialog of a label, an address field and check boxes.
class AddressQuestion {
  public:
    // parent may be null; the dialog then has no transient parent and is not centred on one. The
    // true passed with the caption makes the dialog modal.
    AddressQuestion(Gtk::Window* parent, const TranslatableDialog& texts, int labelId,
                    const std::string& address)
        : dialog_(Text::valid(texts.caption), true),
          label_(Text::valid(Text::of(texts, labelId, ""))) {
        if (parent) {
            dialog_.set_transient_for(*parent);
            dialog_.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
        }
        // A width of 460 with -1 keeps the natural height, which grows with each check box added.
        dialog_.set_default_size(460, -1);
        Text::addButtons(dialog_, texts);
        label_.set_xalign(0.0f);
        field_.set_name("filter-address");
        field_.set_text(Text::valid(address));
        // Enter in the field activates the dialog's default widget, if Text::addButtons set one.
        field_.set_activates_default(true);
        body_.set_border_width(10);
        body_.pack_start(label_, Gtk::PACK_SHRINK);
        body_.pack_start(field_, Gtk::PACK_SHRINK);
        dialog_.get_content_area()->pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
    }

    // The box is managed, so body_ owns it once packed; the returned reference stays usable while
    // the question lives, which is how callers read it after run().
    Gtk::CheckButton& addCheck(const TranslatableDialog& texts, int id, const char* name,
                               bool ticked) {
        auto* box =
            Gtk::manage(new Gtk::CheckButton(Text::mnemonic(Text::of(texts, id, "")), true));
        box->set_name(name);
        box->set_active(ticked);
        body_.pack_start(*box, Gtk::PACK_SHRINK);
        return *box;
    }

    // Blocks inside runModal; only RESPONSE_OK gives true, so any other response, such as closing
    // the window, counts as a refusal.
    bool run() {
        dialog_.show_all();
        field_.grab_focus();
        return GtkDialogs::runModal(dialog_) == Gtk::RESPONSE_OK;
    }
    std::string address() const { return field_.get_text(); }

  private:
    // dialog_ is declared first, so it is built before body_, label_ and field_ and destroyed
    // after them.
    Gtk::Dialog dialog_;
    Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 6};
    Gtk::Label label_;
    Gtk::Entry field_;
};

}  // namespace

bool FilterDialogs::confirmPopupKill(PopupConfirmModel& model) {
    const TranslatableDialog texts = model.dialog(currentLanguage());
    AddressQuestion question(parent_, texts, PopupConfirmModel::kLabelId, model.address);
    Gtk::CheckButton& addToList = question.addCheck(texts, PopupConfirmModel::kAddToListId,
                                                    "popup-add-to-list", model.addToList);
    Gtk::CheckButton& dontShow = question.addCheck(texts, PopupConfirmModel::kDontShowAgainId,
                                                   "popup-dont-show-again", model.dontShowAgain);
    // The result is kept aside because the model gets the field and both boxes even when the user
    // refuses.
    const bool ok = question.run();
    model.address = question.address();
    model.addToList = addToList.get_active();
    model.dontShowAgain = dontShow.get_active();
    return ok;
}

bool FilterDialogs::addToPopupFilter(AddToPopupModel& model) {
    const TranslatableDialog texts = model.dialog(currentLanguage());
    AddressQuestion question(parent_, texts, AddToPopupModel::kLabelId, model.address);
    Gtk::CheckButton& closePage = question.addCheck(texts, AddToPopupModel::kClosePageId,
                                                    "popup-close-page", model.closePage);
    // A refusal returns before anything is copied, so the model keeps its address and closePage.
    if (!question.run()) return false;
    model.address = question.address();
    model.closePage = closePage.get_active();
    return true;
}

}  // namespace velvane
