/*
 * Shows the Clean All dialog over a CleanAllModel: one check box per kind that cleanKinds() lists,
 * each preset from the model, plus buttons that tick or clear every box. The boxes are copied back
 * into the model only on OK; Cancel or closing the dialog leaves the model untouched.
 */
#include "gtk/CleanAllDialog.h"

#include <gtkmm.h>

#include <array>

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "gtk/GtkDialogs.h"
#include "tools/CleanAllModel.h"

namespace velvane {

bool CleanAllDialog::run(Gtk::Window* parent, CleanAllModel& model) {
    using Text = AddressDialogText;
    using M = CleanAllModel;
    const TranslatableDialog texts = M::dialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("clean-all-dialog");
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    Text::addButtons(dialog, texts);

    Gtk::Frame group(Text::valid(Text::of(texts, M::kGroupId, "Select Clean Item")));
    Gtk::Box boxes(Gtk::ORIENTATION_VERTICAL, 4);
    boxes.set_border_width(8);
    // Slots are indexed by the kind's numeric value, so the loop after OK finds each box again
    // from info.kind.
    std::array<std::unique_ptr<Gtk::CheckButton>, 7> checks;
    for (const CleanKindInfo& info : cleanKinds()) {
        const int index = static_cast<int>(info.kind);
        auto& check = checks[static_cast<std::size_t>(index)];
        check = std::make_unique<Gtk::CheckButton>(
            Text::mnemonic(Text::of(texts, M::kFirstCheckId + index, "")), true);
        check->set_active(model.checked(info.kind));
        boxes.pack_start(*check, Gtk::PACK_SHRINK);
    }
    group.add(boxes);
    Gtk::Button all(Text::mnemonic(Text::of(texts, M::kSelectAllId, "Select &All")), true);
    Gtk::Button none(Text::mnemonic(Text::of(texts, M::kSelectNoneId, "Select &None")), true);
    // setAll changes only the boxes; the model is not touched until OK.
    const auto setAll = [&](bool on) {
        for (auto& check : checks) check->set_active(on);
    };
    all.signal_clicked().connect([&] { setAll(true); });
    none.signal_clicked().connect([&] { setAll(false); });
    Gtk::Box buttons(Gtk::ORIENTATION_HORIZONTAL, 6);
    buttons.pack_start(all, Gtk::PACK_SHRINK);
    buttons.pack_start(none, Gtk::PACK_SHRINK);
    Gtk::Box* area = dialog.get_content_area();
    area->set_spacing(8);
    area->set_border_width(8);
    area->pack_start(group, Gtk::PACK_SHRINK);
    area->pack_start(buttons, Gtk::PACK_SHRINK);
    dialog.show_all();

    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return false;
    for (const CleanKindInfo& info : cleanKinds())
        model.setChecked(info.kind, checks[static_cast<std::size_t>(info.kind)]->get_active());
    return true;
}

}  // namespace velvane
