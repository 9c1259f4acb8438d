/*
 * Shows one filter list as a single-column TreeView whose rows are copies of
 * FilterListEditor::items(). The model stays the source: every insert, edit or removal goes
 * through it first, then refill rebuilds the whole store. Text is edited in place in the cell,
 * opened by row activation, Insert or Edit, and the view's selection is passed to the model as a
 * row index. makePair builds a page's filter and unfilter editors with shared naming and fallback
 * labels.
 */
#include "gtk/FilterDialogsListEditor.h"

#include "filters/FilterListEditor.h"
#include "filters/FilterListPair.h"
#include "gtk/AddressDialogText.h"

namespace velvane {

using Text = AddressDialogText;

// columns_ is declared before store_, and store_ before list_, so the store is made from a built
// column record and the list from a created store.
FilterDialogsListEditor::FilterDialogsListEditor(FilterListEditor& model, const Texts& texts,
                                                 const std::string& name)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      model_(model),
      store_(Gtk::ListStore::create(columns_)),
      label_(Text::mnemonic(texts.label), true),
      list_(store_),
      insert_(Text::mnemonic(texts.insert), true),
      edit_(Text::mnemonic(texts.edit), true),
      remove_(Text::mnemonic(texts.remove), true) {
    label_.set_xalign(0.0f);
    // The label's mnemonic moves focus to the list.
    label_.set_mnemonic_widget(list_);
    list_.set_name(name);
    list_.set_headers_visible(false);
    // Editable cells make signal_edited the only path by which typed text reaches the model.
    cell_.property_editable() = true;
    auto* column = Gtk::manage(new Gtk::TreeViewColumn("", cell_));
    column->add_attribute(cell_.property_text(), columns_.entry);
    column->set_expand(true);
    list_.append_column(*column);
    insert_.set_name(name + "-insert");
    edit_.set_name(name + "-edit");
    remove_.set_name(name + "-delete");

    // path is a string such as "2", whose front() is row 2 of the flat list. refill clears the
    // store, which can clear the view's selection and, through the handler below, the model's;
    // selecting row afterwards restores it in the model.
    cell_.signal_edited().connect([this](const Glib::ustring& path, const Glib::ustring& text) {
        const int row = Gtk::TreePath(path).front();
        model_.edit(row, text);
        refill();
        model_.select(row);
    });
    // Reports -1 to the model when nothing is selected.
    list_.get_selection()->signal_changed().connect([this] { model_.select(selectedRow()); });
    list_.signal_row_activated().connect(
        [this](const Gtk::TreePath& path, Gtk::TreeViewColumn*) { startEditing(path.front()); });
    // The store is refilled before editing starts, so the new row exists when startEditing looks
    // for it.
    insert_.signal_clicked().connect([this] {
        const int row = model_.insert();
        refill();
        startEditing(row);
    });
    edit_.signal_clicked().connect([this] {
        // Does nothing when no row is selected.
        if (model_.selected() >= 0) startEditing(model_.selected());
    });
    // The selection the model chose after removal is read before refill, whose clear may reset it
    // through the selection handler; it is then set again in both the model and the view.
    remove_.signal_clicked().connect([this] {
        model_.removeSelected();
        const int selected = model_.selected();
        refill();
        if (selected >= 0) {
            model_.select(selected);
            list_.get_selection()->select(Gtk::TreePath(std::to_string(selected)));
        }
    });

    scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller_.set_shadow_type(Gtk::SHADOW_IN);
    // Keeps the list at least 110 pixels tall.
    scroller_.set_size_request(-1, 110);
    scroller_.set_hexpand(true);
    scroller_.set_vexpand(true);
    scroller_.add(list_);
    buttons_.pack_start(insert_, Gtk::PACK_SHRINK);
    buttons_.pack_start(edit_, Gtk::PACK_SHRINK);
    buttons_.pack_start(remove_, Gtk::PACK_SHRINK);
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
    row->pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(buttons_, Gtk::PACK_SHRINK);
    pack_start(label_, Gtk::PACK_SHRINK);
    pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
    refill();
}

// Each item becomes one row, passed through Text::valid first.
void FilterDialogsListEditor::refill() {
    store_->clear();
    for (const std::string& item : model_.items())
        (*store_->append())[columns_.entry] = Text::valid(item);
}

// Gives the selected row's index in the flat list, or -1 when none is selected.
int FilterDialogsListEditor::selectedRow() {
    const auto selected = list_.get_selection()->get_selected();
    return selected ? store_->get_path(selected).front() : -1;
}

// A row below 0 or past the last item is ignored; otherwise focus moves to the list and set_cursor
// opens the editor on its only column.
void FilterDialogsListEditor::startEditing(int row) {
    if (row < 0 || row >= static_cast<int>(model_.items().size())) return;
    Gtk::TreePath path(std::to_string(row));
    list_.grab_focus();
    list_.set_cursor(path, *list_.get_column(0), true);
}

// Fallbacks apply when the page texts lack an id: "&Insert", "&Edit", "&Delete" for the buttons
// and filterLabel or unfilterLabel for the labels. With kind "content", the lists are named
// "content-filter-list" and "content-unfilter-list", and the first list's Insert button
// "content-filter-list-insert".
FilterDialogsListEditor::Pair FilterDialogsListEditor::makePair(
    FilterListEditor& filter, FilterListEditor& unfilter, const TranslatableDialog& texts,
    const char* filterLabel, const char* unfilterLabel, const std::string& kind) {
    auto textsOf = [&texts](int label, const char* fallback, int insert, int edit, int remove) {
        return Texts{Text::of(texts, label, fallback), Text::of(texts, insert, "&Insert"),
                     Text::of(texts, edit, "&Edit"), Text::of(texts, remove, "&Delete")};
    };
    using Ids = FilterListPair;
    return {std::make_unique<FilterDialogsListEditor>(
                filter,
                textsOf(Ids::kFilterLabelId, filterLabel, Ids::kFilterInsertId, Ids::kFilterEditId,
                        Ids::kFilterDeleteId),
                kind + "-filter-list"),
            std::make_unique<FilterDialogsListEditor>(
                unfilter,
                textsOf(Ids::kUnfilterLabelId, unfilterLabel, Ids::kUnfilterInsertId,
                        Ids::kUnfilterEditId, Ids::kUnfilterDeleteId),
                kind + "-unfilter-list")};
}

}  // namespace velvane
