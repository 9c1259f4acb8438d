/*
 * Builds a grid with one row per field of a FieldOptionsPage, choosing the control by the field's
 * kind and wiring its signal to write back into the model. refresh() copies the model's values and
 * enabled states into every control. The refreshing_ flag lets the signal handlers ignore the
 * changes refresh() makes itself, so they are not written back. widgets_ and labels_, keyed by
 * field id, tie the model to the controls. refresh() looks up widgets_ for every field, so all
 * fields must be added before the first refresh.
 */
#include "gtk/options/FieldPageView.h"

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "ui/options/FieldOptionsPage.h"

namespace velvane {
namespace {

using Text = AddressDialogText;
using Kind = OptionField::Kind;

// Example: key "proxy" with bit 4 gives "proxy-4". Bit 0 gives "proxy" alone. An empty key with id
// 12 gives "option-12".
std::string widgetName(const OptionField& field) {
    if (field.key.empty()) return "option-" + std::to_string(field.id);
    return field.bit ? field.key + "-" + std::to_string(field.bit) : field.key;
}

}  // namespace

FieldPageView::FieldPageView(FieldOptionsPage& model)
    : model_(model), texts_(model.dialog(currentLanguage())) {
    set_border_width(10);
    set_row_spacing(4);
    set_column_spacing(8);
    // The row equals the index, so the fields appear in model order, one grid row each.
    for (std::size_t i = 0; i < model_.fields().size(); ++i)
        addField(static_cast<int>(i), static_cast<int>(i));
    refresh();
}

// The caption is the translation for the id, with an empty fallback. It is kept in labels_ so
// refresh() can grey it together with its control.
Gtk::Label& FieldPageView::label(int id, Gtk::Widget& target) {
    auto* caption = Gtk::manage(new Gtk::Label(Text::mnemonic(Text::of(texts_, id, "")), true));
    caption->set_xalign(0.0f);
    caption->set_mnemonic_widget(target);
    labels_[id] = caption;
    return *caption;
}

void FieldPageView::addField(int row, int index) {
    const OptionField& field = model_.fields()[static_cast<std::size_t>(index)];
    const int id = field.id;
    const std::string caption = Text::of(texts_, id, field.caption);
    Gtk::Widget* widget = nullptr;
    switch (field.kind) {
        case Kind::Heading: {
            auto* heading = Gtk::manage(new Gtk::Label());
            // Escaped because set_markup would otherwise read any angle brackets in the caption as
            // markup.
            heading->set_markup("<b>" + Glib::Markup::escape_text(Text::valid(caption)) + "</b>");
            heading->set_xalign(0.0f);
            heading->set_margin_top(6);
            attach(*heading, 0, row, 2, 1);
            widget = heading;
            break;
        }
        case Kind::Check: {
            auto* box = Gtk::manage(new Gtk::CheckButton(Text::mnemonic(caption), true));
            box->signal_toggled().connect([this, id, box] {
                if (refreshing_) return;
                model_.setChecked(id, box->get_active());
                // A check can enable or disable other fields, so the whole page is shown again.
                refresh();
            });
            attach(*box, 0, row, 2, 1);
            widget = box;
            break;
        }
        case Kind::Choice: {
            auto* combo = Gtk::manage(new Gtk::ComboBoxText());
            // The items are the translated dialog control that carries the same id.
            for (const DialogControl& control : texts_.controls)
                if (control.id == id)
                    for (const std::string& item : control.items) combo->append(Text::valid(item));
            combo->signal_changed().connect([this, id, combo] {
                if (!refreshing_) model_.setChoiceIndex(id, combo->get_active_row_number());
            });
            attach(label(id, *combo), 0, row, 1, 1);
            attach(*combo, 1, row, 1, 1);
            widget = combo;
            break;
        }
        case Kind::Number:
        case Kind::Text:
        case Kind::Colour: {
            auto* entry = Gtk::manage(new Gtk::Entry());
            entry->set_activates_default(true);
            entry->set_hexpand(true);
            if (field.kind == Kind::Number) entry->set_width_chars(8);
            entry->signal_changed().connect([this, id, entry] {
                // Typing writes every change straight into the model, with no refresh, so the
                // entry under the cursor is not rewritten.
                if (!refreshing_) model_.setText(id, entry->get_text());
            });
            attach(label(id, *entry), 0, row, 1, 1);
            if (field.kind == Kind::Colour) {
                // Typed as #RRGGBB, or picked with the colour dialog; empty is the built-in one.
                auto* line = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4));
                // The entry sits in a box together with this button, and refresh() greys that box
                // as the entry's parent.
                auto* pick = Gtk::manage(new Gtk::Button("..."));
                pick->set_name(widgetName(field) + "-pick");
                pick->signal_clicked().connect([this, id] { chooseColour(id); });
                line->pack_start(*entry, Gtk::PACK_EXPAND_WIDGET);
                line->pack_start(*pick, Gtk::PACK_SHRINK);
                attach(*line, 1, row, 1, 1);
            } else {
                attach(*entry, 1, row, 1, 1);
            }
            widget = entry;
            break;
        }
        case Kind::Button: {
            auto* button = Gtk::manage(new Gtk::Button(Text::mnemonic(caption), true));
            button->set_halign(Gtk::ALIGN_START);
            button->signal_clicked().connect([this, id] {
                // The page is redrawn only when press reports that the model changed.
                if (model_.press(id)) refresh();
            });
            attach(*button, 0, row, 2, 1);
            widget = button;
            break;
        }
    }
    // For a colour field the entry is registered here, not the box around it.
    widget->set_name(widgetName(field));
    widgets_[id] = widget;
}

void FieldPageView::chooseColour(int id) {
    Gtk::ColorChooserDialog chooser(Text::valid(Text::of(texts_, id, "")));
    if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) chooser.set_transient_for(*top);
    chooser.set_use_alpha(false);
    // An absent or negative value leaves the dialog's own start colour in place.
    if (const auto colour = FieldOptionsPage::parseColour(model_.text(id));
        colour && *colour >= 0) {
        Gdk::RGBA shown;
        // The colour int keeps red in the low byte, then green, then blue. Multiplying by 257
        // stretches 0..255 to 0..65535. Example: 0x3366CC gives red 0xCC=204 → 52428, green
        // 0x66=102 → 26214, blue 0x33=51 → 13107.
        shown.set_rgba_u(static_cast<gushort>((*colour & 0xFF) * 257),
                         static_cast<gushort>(((*colour >> 8) & 0xFF) * 257),
                         static_cast<gushort>(((*colour >> 16) & 0xFF) * 257));
        chooser.set_rgba(shown);
    }
    if (chooser.run() != Gtk::RESPONSE_OK) return;
    const Gdk::RGBA picked = chooser.get_rgba();
    // Dividing by 257 reverses the scaling, so 52428/257 = 204 goes back into the low byte.
    const int colour = (picked.get_red_u() / 257) | ((picked.get_green_u() / 257) << 8) |
                       ((picked.get_blue_u() / 257) << 16);
    model_.setText(id, FieldOptionsPage::colourText(colour));
    refresh();
}

void FieldPageView::refresh() {
    refreshing_ = true;
    for (const OptionField& field : model_.fields()) {
        Gtk::Widget* widget = widgets_[field.id];
        if (auto* box = dynamic_cast<Gtk::CheckButton*>(widget)) {
            box->set_active(model_.checked(field.id));
        } else if (auto* combo = dynamic_cast<Gtk::ComboBoxText*>(widget)) {
            combo->set_active(model_.choiceIndex(field.id));
        } else if (auto* entry = dynamic_cast<Gtk::Entry*>(widget)) {
            // Only a differing text is replaced, so an entry that already matches keeps its
            // cursor.
            if (entry->get_text() != model_.text(field.id))
                entry->set_text(Text::valid(model_.text(field.id)));
        }
        const bool enabled = model_.enabled(field.id);
        widget->set_sensitive(enabled);
        if (labels_.count(field.id)) labels_[field.id]->set_sensitive(enabled);
        // Controls attached straight to the grid have the grid itself as parent, and it is
        // skipped. A colour entry's box is greyed, and its pick button with it.
        if (auto* line = widget->get_parent(); line && line != this) line->set_sensitive(enabled);
    }
    refreshing_ = false;
}

}  // namespace velvane
