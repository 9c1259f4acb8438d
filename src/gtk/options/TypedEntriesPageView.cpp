/*
 * Builds an options page with one framed list per typed-entry collection (addresses, then
 * keywords), each with Delete Selected, Delete Current, Delete All and Edit buttons. A Group holds
 * the list reference, its one-column store, view and text cell. Every button handler calls the
 * TypedEntryList and then rebuilds the store through show, with the cursor on the row the list
 * returns. Groups are owned by groups_ through unique_ptr, so the handlers that capture a Group by
 * reference keep pointing at it while the vector grows.
 */
#include "gtk/options/TypedEntriesPageView.h"

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "search/TypedEntriesPage.h"

namespace velvane {
namespace {

using Text = AddressDialogText;
using Page = TypedEntriesPage;

class EntryColumns : public Gtk::TreeModelColumnRecord {
  public:
    EntryColumns() { add(text); }
    Gtk::TreeModelColumn<Glib::ustring> text;
};

}  // namespace

struct TypedEntriesPageView::Group {
    TypedEntryList& list;
    EntryColumns columns;
    Glib::RefPtr<Gtk::ListStore> store = Gtk::ListStore::create(columns);
    Gtk::TreeView view;
    Gtk::CellRendererText* cell = nullptr;

    explicit Group(TypedEntryList& entries) : list(entries) {}

    // Refills every row from the list's entries. A current outside the entries, such as -1, leaves
    // the cursor unset.
    void show(int current) {
        store->clear();
        for (const std::string& entry : list.entries())
            (*store->append())[columns.text] = Text::valid(entry);
        if (current >= 0 && current < static_cast<int>(list.entries().size())) {
            Gtk::TreePath path;
            path.push_back(current);
            view.set_cursor(path);
        }
    }
    // The cursor row counts only while it is selected. Otherwise the first selected row is used,
    // and -1 when nothing is selected. Example: the cursor is on row 3 but the user ctrl-clicked
    // it off, and rows 1 and 5 are selected, so the result is 1.
    int cursorRow() {
        Gtk::TreePath path;
        Gtk::TreeViewColumn* column = nullptr;
        view.get_cursor(path, column);
        if (!path.empty() && view.get_selection()->is_selected(path)) return path.front();
        const auto rows = view.get_selection()->get_selected_rows();
        return rows.empty() ? -1 : rows.front().front();
    }
};

TypedEntriesPageView::TypedEntriesPageView(TypedEntriesPage& model)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), texts_(model.dialog(currentLanguage())) {
    set_border_width(10);
    addGroup(model.addresses(), Page::kAddressGroup, "Delete Typed Address", "typed-addresses");
    addGroup(model.keywords(), Page::kKeywordGroup, "Delete Typed Search Keyword",
             "typed-keywords");
}

TypedEntriesPageView::~TypedEntriesPageView() = default;

void TypedEntriesPageView::addGroup(TypedEntryList& list, int captionId,
                                    const std::string& fallback, const std::string& name) {
    // The Group goes into groups_ before any handler captures g. The unique_ptr keeps its address
    // fixed when the second addGroup makes the vector reallocate.
    auto group = std::make_unique<Group>(list);
    Group& g = *group;
    groups_.push_back(std::move(group));

    auto* frame = Gtk::manage(new Gtk::Frame(Text::valid(Text::of(texts_, captionId, fallback))));
    auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
    box->set_border_width(6);
    g.view.set_name(name);
    g.view.set_model(g.store);
    g.view.set_headers_visible(false);
    // Multiple selection lets Delete Selected act on several rows at once.
    g.view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
    g.cell = Gtk::manage(new Gtk::CellRendererText());
    // The cell is editable only between a click on Edit and the end of that edit, so clicks in the
    // list never open an editor.
    g.cell->property_editable() = false;
    auto* column = Gtk::manage(new Gtk::TreeViewColumn("", *g.cell));
    column->add_attribute(g.cell->property_text(), g.columns.text);
    g.view.append_column(*column);
    // Editing ends here, so the cell becomes read-only again. The store is rebuilt only when edit
    // returns true, with the cursor clamped to the last row in case the list got shorter.
    g.cell->signal_edited().connect([&g](const Glib::ustring& path, const Glib::ustring& text) {
        g.cell->property_editable() = false;
        const int row = Gtk::TreePath(path).front();
        if (g.list.edit(row, text)) g.show(std::min(row, int(g.list.entries().size()) - 1));
    });
    g.cell->signal_editing_canceled().connect([&g] { g.cell->property_editable() = false; });
    auto* scroll = Gtk::manage(new Gtk::ScrolledWindow);
    scroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroll->set_shadow_type(Gtk::SHADOW_IN);
    scroll->set_size_request(-1, 150);
    scroll->add(g.view);
    box->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);

    auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
    const auto button = [&](int id, const char* fallbackText, const std::string& suffix) {
        auto* made =
            Gtk::manage(new Gtk::Button(Text::mnemonic(Text::of(texts_, id, fallbackText)), true));
        made->set_name(name + "-" + suffix);
        buttons->pack_start(*made, Gtk::PACK_SHRINK);
        return made;
    };
    button(Page::kDeleteSelected, "Delete Selected", "delete-selected")
        ->signal_clicked()
        .connect([&g] {
            std::vector<int> rows;
            for (const Gtk::TreePath& path : g.view.get_selection()->get_selected_rows())
                rows.push_back(path.front());
            // Whatever row removeRows returns becomes the new cursor; show ignores one out of
            // range.
            g.show(g.list.removeRows(rows));
        });
    button(Page::kDeleteCurrent, "Delete Current", "delete-current")
        ->signal_clicked()
        .connect([&g] { g.show(g.list.removeRow(g.cursorRow())); });
    button(Page::kDeleteAll, "Delete All", "delete-all")->signal_clicked().connect([&g] {
        g.list.removeAll();
        // -1 leaves no cursor in the emptied list.
        g.show(-1);
    });
    button(Page::kEdit, "Edit", "edit")->signal_clicked().connect([&g] {
        const int row = g.cursorRow();
        if (row < 0) return;
        Gtk::TreePath path;
        path.push_back(row);
        g.cell->property_editable() = true;
        // The final true makes set_cursor open the editor at once on the first column, which the
        // line above made editable.
        g.view.set_cursor(path, *g.view.get_column(0), true);
    });
    box->pack_start(*buttons, Gtk::PACK_SHRINK);
    frame->add(*box);
    pack_start(*frame, Gtk::PACK_EXPAND_WIDGET);
    // Initial fill, with no cursor.
    g.show(-1);
}

}  // namespace velvane
