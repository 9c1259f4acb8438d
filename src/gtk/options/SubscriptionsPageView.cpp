/*
 * Shows a SubscriptionsPageModel in a vertical box containing a framed list of subscriptions with
 * their buttons (add address or file, remove, update). Below are a suggestions combo with Add, an
 * update-days entry, and a framed read-only text of the skipped rules of the selected list. Each
 * action calls the model and then showRows(), which refills the list store from the model's rows,
 * keeps the selection by index and refreshes the skipped rules. The constructor points the model's
 * changed callback at showRows(), and the destructor clears it so the model cannot call into a
 * destroyed view.
 */
#include "gtk/options/SubscriptionsPageView.h"

#include "app/language/Language.h"
#include "filters/subscriptions/SubscriptionsPageModel.h"
#include "gtk/AddressDialogText.h"
#include "platform/Guard.h"

namespace velvane {
namespace {

using Text = AddressDialogText;
using Page = SubscriptionsPageModel;

// Wraps a widget in a framed scrolled window. The height is a minimum request, for example 170
// pixels for the list and 110 for the skipped rules.
Gtk::ScrolledWindow* scrolled(Gtk::Widget& inside, int height) {
    auto* scroll = Gtk::manage(new Gtk::ScrolledWindow);
    scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroll->set_shadow_type(Gtk::SHADOW_IN);
    scroll->set_size_request(-1, height);
    scroll->add(inside);
    return scroll;
}

}  // namespace

// The order of the adds fixes the column numbers: enabled 0, title 1, source 2, updated 3, network
// 4, hiding 5, skipped 6, error 7.
SubscriptionsPageView::Columns::Columns() {
    add(enabled);
    add(title);
    add(source);
    add(updated);
    add(network);
    add(hiding);
    add(skipped);
    add(error);
}

SubscriptionsPageView::SubscriptionsPageView(SubscriptionsPageModel& model)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      model_(model),
      texts_(model.dialog(currentLanguage())) {
    set_border_width(10);

    // The list and its buttons.
    auto* listFrame =
        Gtk::manage(new Gtk::Frame(text(Page::kListGroup, "Subscribed Filter Lists")));
    auto* listBox = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
    listBox->set_border_width(6);
    list_.set_name("subscription-list");
    list_.set_model(store_);
    auto* toggle = Gtk::manage(new Gtk::CellRendererToggle);
    auto* onColumn =
        Gtk::manage(new Gtk::TreeViewColumn(text(Page::kColumnEnabled, "On"), *toggle));
    onColumn->add_attribute(toggle->property_active(), columns_.enabled);
    list_.append_column(*onColumn);
    toggle->signal_toggled().connect([this](const Glib::ustring& path) {
        guard("SubscriptionsPageView toggled", [&] {
            // The path string names a flat row. The new state is the model's current value
            // flipped, not the cell's own value.
            const int row = Gtk::TreePath(path).front();
            const auto rows = model_.rows();
            if (row >= 0 && row < static_cast<int>(rows.size()))
                model_.setEnabled(row, !rows[row].enabled);
            // The cell is only bound for display, so the list is refilled to show the new state.
            showRows();
        });
    });
    // Expanding columns cut long text with an ellipsis and keep at least 110 pixels, so a long
    // title, address or error shrinks instead of widening the list. The others size to their
    // contents.
    const auto textColumn = [this](int id, const char* fallback,
                                   Gtk::TreeModelColumn<Glib::ustring>& column, bool expand) {
        auto* cell = Gtk::manage(new Gtk::CellRendererText);
        if (expand) cell->property_ellipsize() = Pango::ELLIPSIZE_END;
        auto* view = Gtk::manage(new Gtk::TreeViewColumn(text(id, fallback), *cell));
        view->add_attribute(cell->property_text(), column);
        view->set_resizable(true);
        view->set_expand(expand);
        if (expand) view->set_min_width(110);
        list_.append_column(*view);
    };
    textColumn(Page::kColumnTitle, "Title", columns_.title, true);
    textColumn(Page::kColumnSource, "Address or File", columns_.source, true);
    textColumn(Page::kColumnUpdated, "Last Update", columns_.updated, false);
    textColumn(Page::kColumnNetwork, "Network", columns_.network, false);
    textColumn(Page::kColumnHiding, "Hiding", columns_.hiding, false);
    textColumn(Page::kColumnSkipped, "Skipped", columns_.skipped, false);
    textColumn(Page::kColumnError, "Error", columns_.error, true);
    // A new selection shows that list's skipped rules.
    list_.get_selection()->signal_changed().connect([this] { showSamples(); });
    // A long error is cut in its column; the whole text shows over the row.
    list_.set_tooltip_column(7);
    auto* listScroll = scrolled(list_, 170);
    listScroll->set_hexpand(true);
    listBox->pack_start(*listScroll, Gtk::PACK_EXPAND_WIDGET);

    auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
    button(*buttons, Page::kAddAddress, "Add &Address...", "subscription-add-address")
        ->signal_clicked()
        .connect([this] {
            // The ask methods report whether something was added, and the list is refilled only
            // then.
            if (model_.askAddress()) showRows();
        });
    button(*buttons, Page::kAddFile, "Add &File...", "subscription-add-file")
        ->signal_clicked()
        .connect([this] {
            if (model_.askFile()) showRows();
        });
    button(*buttons, Page::kRemove, "&Remove", "subscription-remove")
        ->signal_clicked()
        .connect([this] {
            // With nothing selected, -1 is what reaches the model.
            model_.remove(selectedRow());
            showRows();
        });
    button(*buttons, Page::kUpdateNow, "&Update Now", "subscription-update")
        ->signal_clicked()
        .connect([this] {
            model_.update(selectedRow());
            showRows();
        });
    listBox->pack_start(*buttons, Gtk::PACK_SHRINK);
    listFrame->add(*listBox);
    pack_start(*listFrame, Gtk::PACK_EXPAND_WIDGET);

    // The suggestions, added only when the user picks one.
    auto* suggestionRow = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
    auto* suggestionLabel =
        Gtk::manage(new Gtk::Label(mnemonic(Page::kSuggestions, "&Suggested Lists:"), true));
    suggestionLabel->set_mnemonic_widget(suggestions_);
    suggestions_.set_name("subscription-suggestions");
    for (const SuggestedList& list : SubscriptionsPageModel::suggestions())
        suggestions_.append(Text::valid(list.name));
    // The first suggestion is chosen up front, so Add works without picking one first.
    suggestions_.set_active(0);
    suggestionRow->pack_start(*suggestionLabel, Gtk::PACK_SHRINK);
    suggestionRow->pack_start(suggestions_, Gtk::PACK_SHRINK);
    button(*suggestionRow, Page::kAddSuggestion, "Add", "subscription-add-suggestion")
        ->signal_clicked()
        .connect([this] {
            // The combo's index matches the order of suggestions(), which is how the model finds
            // the list.
            if (model_.addSuggestion(suggestions_.get_active_row_number())) showRows();
        });
    pack_start(*suggestionRow, Gtk::PACK_SHRINK);

    auto* daysRow = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
    auto* daysLabel = Gtk::manage(new Gtk::Label(
        mnemonic(Page::kUpdateDays, "Update &Every Days (0: only when asked):"), true));
    daysLabel->set_mnemonic_widget(days_);
    days_.set_name("subscription-update-days");
    days_.set_width_chars(5);
    days_.set_text(Text::valid(model_.updateDaysText()));
    // Every keystroke goes to the model as raw text. The entry does no parsing of its own.
    days_.signal_changed().connect([this] { model_.setUpdateDaysText(days_.get_text()); });
    daysRow->pack_start(*daysLabel, Gtk::PACK_SHRINK);
    daysRow->pack_start(days_, Gtk::PACK_SHRINK);
    pack_start(*daysRow, Gtk::PACK_SHRINK);

    auto* samplesFrame = Gtk::manage(
        new Gtk::Frame(text(Page::kSkippedRules, "Skipped Rules of the Selected List")));
    samples_.set_name("subscription-skipped");
    samples_.set_editable(false);
    samples_.set_wrap_mode(Gtk::WRAP_NONE);
    auto* samplesScroll = scrolled(samples_, 110);
    samplesScroll->set_border_width(6);
    samplesFrame->add(*samplesScroll);
    pack_start(*samplesFrame, Gtk::PACK_EXPAND_WIDGET);

    // Also lets the model redraw the list when it changes by itself.
    model_.changed = [this] { showRows(); };
    showRows();
}

SubscriptionsPageView::~SubscriptionsPageView() {
    // Cleared so the callback cannot reach a view that is already destroyed.
    model_.changed = nullptr;
}

Glib::ustring SubscriptionsPageView::text(int id, const char* fallback) const {
    return Text::valid(Text::of(texts_, id, fallback));
}

Glib::ustring SubscriptionsPageView::mnemonic(int id, const char* fallback) const {
    return Text::mnemonic(Text::of(texts_, id, fallback));
}

Gtk::Button* SubscriptionsPageView::button(Gtk::Box& box, int id, const char* fallback,
                                           const char* name) {
    auto* made = Gtk::manage(new Gtk::Button(mnemonic(id, fallback), true));
    made->set_name(name);
    box.pack_start(*made, Gtk::PACK_SHRINK);
    return made;
}

int SubscriptionsPageView::selectedRow() {
    const auto selected = list_.get_selection()->get_selected();
    // -1 means no row is selected.
    return selected ? store_->get_path(selected).front() : -1;
}

void SubscriptionsPageView::showRows() {
    // Read before the store is cleared, because clearing drops the selection.
    const int keep = selectedRow();
    store_->clear();
    for (const SubscriptionsPageModel::Row& row : model_.rows()) {
        Gtk::TreeRow item = *store_->append();
        item[columns_.enabled] = row.enabled;
        item[columns_.title] = Text::valid(row.title);
        item[columns_.source] = Text::valid(row.source);
        item[columns_.updated] = Text::valid(row.lastUpdate);
        item[columns_.network] = Text::valid(row.network);
        item[columns_.hiding] = Text::valid(row.hiding);
        item[columns_.skipped] = Text::valid(row.skipped);
        item[columns_.error] = Text::valid(row.error);
    }
    const int count = static_cast<int>(store_->children().size());
    if (keep >= 0 && count > 0) {
        Gtk::TreePath path;
        // Clamped to the new last row. Removing row 4 of 5 leaves 4 rows, so row 3 is selected.
        path.push_back(std::min(keep, count - 1));
        list_.get_selection()->select(path);
    }
    showSamples();
}

void SubscriptionsPageView::showSamples() {
    std::string lines;
    // Each sample becomes one line of the read-only text.
    for (const std::string& sample : model_.skippedSamples(selectedRow())) lines += sample + "\n";
    samples_.get_buffer()->set_text(Text::valid(lines));
}

}  // namespace velvane
