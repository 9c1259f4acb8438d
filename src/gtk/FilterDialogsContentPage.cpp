/*
 * Builds the content filter option page as a vertical box whose widgets write into the
 * ContentFilterPageModel as the user changes them, with no separate apply step. Two check boxes
 * and a blank-content entry mirror model fields, the filter and unfilter lists come from
 * FilterDialogsListEditor::makePair, and updateEnabled greys out the lists and the entry from the
 * model's listsEnabled and blankContentEnabled after each toggle.
 */
#include "gtk/FilterDialogsContentPage.h"

#include <tuple>

#include "app/language/Language.h"
#include "filters/ContentFilterPageModel.h"
#include "gtk/AddressDialogText.h"

namespace velvane {

using Text = AddressDialogText;
using Model = ContentFilterPageModel;

// texts_ is declared before the check buttons, so it is already filled when their labels are read
// from it here.
FilterDialogsContentPage::FilterDialogsContentPage(ContentFilterPageModel& model)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6),
      model_(model),
      texts_(model.dialog(currentLanguage())),
      useUrlFilter_(Text::mnemonic(Text::of(texts_, Model::kUseUrlFilterId, "")), true),
      killBlank_(Text::mnemonic(Text::of(texts_, Model::kKillBlankId, "")), true) {
    set_border_width(10);
    useUrlFilter_.set_name("use-url-filter");
    // The value is set before the handler is connected, so no toggle reaches updateEnabled while
    // filterList_ is still null.
    useUrlFilter_.set_active(model_.useUrlFilter);
    useUrlFilter_.signal_toggled().connect([this] {
        model_.useUrlFilter = useUrlFilter_.get_active();
        updateEnabled();
    });
    pack_start(useUrlFilter_, Gtk::PACK_SHRINK);

    std::tie(filterList_, unfilterList_) = FilterDialogsListEditor::makePair(
        model_.filterList, model_.unfilterList, texts_,
        "Content Filter List:", "Content UnFilter List:", "content");
    pack_start(*filterList_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*unfilterList_, Gtk::PACK_EXPAND_WIDGET);

    killBlank_.set_name("kill-blank");
    killBlank_.set_active(model_.killBlank);
    killBlank_.signal_toggled().connect([this] {
        model_.killBlank = killBlank_.get_active();
        updateEnabled();
    });
    blankContent_.set_name("blank-content");
    blankContent_.set_text(Text::valid(model_.blankContent));
    blankContent_.set_hexpand(true);
    // Every keystroke copies the whole entry into the model.
    blankContent_.signal_changed().connect(
        [this] { model_.blankContent = blankContent_.get_text(); });
    auto* blankRow = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    blankRow->pack_start(killBlank_, Gtk::PACK_SHRINK);
    blankRow->pack_start(blankContent_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*blankRow, Gtk::PACK_SHRINK);
    // Sets the starting sensitivity from the model's initial values, since the handlers only run
    // on later toggles.
    updateEnabled();
}

// Both lists follow the same listsEnabled rule; the entry follows its own.
void FilterDialogsContentPage::updateEnabled() {
    filterList_->set_sensitive(model_.listsEnabled());
    unfilterList_->set_sensitive(model_.listsEnabled());
    blankContent_.set_sensitive(model_.blankContentEnabled());
}

}  // namespace velvane
