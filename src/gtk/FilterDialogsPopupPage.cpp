/*
 * Builds the popup filter option page as a vertical stack of check boxes, a level slider and the
 * filter and unfilter lists, all writing into PopupFilterPageModel as the user works. check()
 * makes each box bound by reference to one bool of the model, and every toggle reruns
 * updateEnabled, which greys out the three sub-options and the lists by the model's rules. The
 * slider drives the model's bound and is moved back onto whatever value the model keeps.
 */
#include "gtk/FilterDialogsPopupPage.h"

#include <tuple>

#include "app/language/Language.h"
#include "filters/PopupFilterPageModel.h"
#include "gtk/AddressDialogText.h"

namespace velvane {

using Text = AddressDialogText;
using Model = PopupFilterPageModel;

// texts_ is filled here, before check() reads labels from it in the body.
FilterDialogsPopupPage::FilterDialogsPopupPage(PopupFilterPageModel& model)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      model_(model),
      texts_(model.dialog(currentLanguage())) {
    set_border_width(10);
    // Pointers are kept for these four only; updateEnabled needs the three sub-options, and the
    // later boxes are not referred to again.
    killPop_ = &check(Model::kKillPopId, model_.killPop, "kill-pop");
    killAutoWin_ = &check(Model::kKillAutoWinId, model_.killAutoWin, "kill-auto-win");
    killDupWin_ = &check(Model::kKillDupWinId, model_.killDupWin, "kill-dup-win");
    killListWin_ = &check(Model::kKillListWinId, model_.killListWin, "kill-list-win");
    // The indent of 20 sets the three sub-options under the first box.
    killAutoWin_->set_margin_start(20);
    killDupWin_->set_margin_start(20);
    killListWin_->set_margin_start(20);
    check(Model::kNotConfirmId, model_.notConfirmPopupFilter, "not-confirm-popup-filter");
    check(Model::kPlaySoundId, model_.playPopupFilterSound, "play-popup-filter-sound");
    check(Model::kFilterRefreshId, model_.filterRefresh, "filter-refresh");
    check(Model::kNotFilterClickDialogId, model_.notFilterClickDialog, "not-filter-click-dialog");

    // The level slider with its three marks.
    auto* levelRow = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    auto* levelLabel = Gtk::manage(new Gtk::Label(
        Text::valid(Text::of(texts_, Model::kLevelLabelId, "Auto Popup Filter Level:"))));
    level_ = Gtk::manage(new Gtk::Scale(Gtk::ORIENTATION_HORIZONTAL));
    level_->set_name("popup-bound");
    level_->set_range(Model::kBoundMin, Model::kBoundMax);
    level_->set_increments(Model::kBoundStep, Model::kBoundStep);
    level_->set_digits(0);
    level_->set_draw_value(false);
    level_->set_hexpand(true);
    // Only the ends and the midpoint get labels. With a range of 0 to 100 and a step of 10, for
    // example, Normal sits at 50 and the loop below adds unlabelled marks at 10 to 40 and 60 to
    // 90.
    level_->add_mark(Model::kBoundMin, Gtk::POS_BOTTOM,
                     Text::valid(Text::of(texts_, Model::kStrictId, "Strict")));
    level_->add_mark((Model::kBoundMin + Model::kBoundMax) / 2, Gtk::POS_BOTTOM,
                     Text::valid(Text::of(texts_, Model::kNormalId, "Normal")));
    level_->add_mark(Model::kBoundMax, Gtk::POS_BOTTOM,
                     Text::valid(Text::of(texts_, Model::kLooseId, "Loose")));
    // The midpoint is skipped so it does not get a second, unlabelled mark.
    for (int value = Model::kBoundMin + Model::kBoundStep; value < Model::kBoundMax;
         value += Model::kBoundStep)
        if (value != (Model::kBoundMin + Model::kBoundMax) / 2)
            level_->add_mark(value, Gtk::POS_BOTTOM, "");
    // Set before the handler is connected, so building the page never calls setBound.
    level_->set_value(model_.bound());
    level_->signal_value_changed().connect([this] {
        // Adding 0.5 rounds to the nearest whole value for non-negative positions, so 4.6 becomes
        // 5. If the model keeps a different bound, the slider is moved there, which fires this
        // handler once more; that pass ends as long as setBound keeps a value it already holds.
        model_.setBound(static_cast<int>(level_->get_value() + 0.5));
        // The slider stops on the steps only.
        if (static_cast<int>(level_->get_value() + 0.5) != model_.bound())
            level_->set_value(model_.bound());
    });
    levelRow->pack_start(*levelLabel, Gtk::PACK_SHRINK);
    levelRow->pack_start(*level_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*levelRow, Gtk::PACK_SHRINK);

    std::tie(filterList_, unfilterList_) =
        FilterDialogsListEditor::makePair(model_.filterList, model_.unfilterList, texts_,
                                          "Popup Filter List:", "Popup UnFilter List:", "popup");
    pack_start(*filterList_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*unfilterList_, Gtk::PACK_EXPAND_WIDGET);
    updateEnabled();
}

// value is captured by reference, so the model must outlive the page. The box is managed and owned
// by the page once packed.
Gtk::CheckButton& FilterDialogsPopupPage::check(int id, bool& value, const char* name) {
    auto* box = Gtk::manage(new Gtk::CheckButton(Text::mnemonic(Text::of(texts_, id, "")), true));
    box->set_name(name);
    box->set_active(value);
    box->signal_toggled().connect([this, box, &value] {
        value = box->get_active();
        updateEnabled();
    });
    pack_start(*box, Gtk::PACK_SHRINK);
    return *box;
}

void FilterDialogsPopupPage::updateEnabled() {
    // Returns until both the sub-option boxes and the lists exist, so a call made while the page
    // is being built does nothing.
    if (!killAutoWin_ || !filterList_) return;
    // The three sub-options share one rule, popupTestsEnabled; the lists follow listsEnabled.
    const bool tests = model_.popupTestsEnabled();
    killAutoWin_->set_sensitive(tests);
    killDupWin_->set_sensitive(tests);
    killListWin_->set_sensitive(tests);
    filterList_->set_sensitive(model_.listsEnabled());
    unfilterList_->set_sensitive(model_.listsEnabled());
}

}  // namespace velvane
