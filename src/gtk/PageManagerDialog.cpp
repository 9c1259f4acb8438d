/*
 * Runs a modal dialog over a PageManagerModel: a row of tabs, one per page list, above a single
 * shared list with a checkbox, an icon with a title, and an address column, plus a column of
 * action buttons. The model holds all of the state. Every action calls the model and then refill
 * rebuilds the list from model.rows(), while the filling flag stops the handlers from echoing
 * those programmatic changes back to the model. All widgets and handlers are locals of run and
 * capture one another by reference, so the handlers that widget teardown can fire are disconnected
 * before run returns. The model's changes are committed only when the dialog ends with OK.
 */
#include "gtk/PageManagerDialog.h"

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "gtk/GtkDialogs.h"
#include "gtk/SkinImages.h"

namespace velvane {
namespace {

using Text = AddressDialogText;

// The column record defines the store's layout in this order: checked, icon, title, address.
class Columns : public Gtk::TreeModelColumnRecord {
  public:
    Columns() {
        add(checked);
        add(icon);
        add(title);
        add(url);
    }
    Gtk::TreeModelColumn<bool> checked;
    Gtk::TreeModelColumn<Glib::RefPtr<Gdk::Pixbuf>> icon;
    Gtk::TreeModelColumn<Glib::ustring> title;
    Gtk::TreeModelColumn<Glib::ustring> url;
};

// The tab at index i shows kLists[i], so this order is the tab order. Both the switch-page handler
// and the initial tab choice index into this array.
constexpr PageList kLists[] = {PageList::LastVisiting, PageList::LastClosed,
                               PageList::CurrentVisiting, PageList::CurrentClosed};

}  // namespace

PageManagerDialog::PageManagerDialog(Gtk::Window* parent, std::string skinFolder,
                                     std::string skinName)
    : parent_(parent), skinFolder_(std::move(skinFolder)), skinName_(std::move(skinName)) {}

void PageManagerDialog::run(PageManagerModel& model) {
    const TranslatableDialog texts = model.dialog(currentLanguage());
    const SkinImages icons = SkinImages::load(skinFolder_, skinName_, "TaskBar.bmp");
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("page-manager");
    if (parent_) {
        dialog.set_transient_for(*parent_);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    dialog.set_default_size(640, 400);
    Text::addButtons(dialog, texts);

    Gtk::Notebook tabs;
    tabs.set_name("page-manager-tabs");
    const auto captions = PageManagerModel::tabCaptions(currentLanguage());
    // The tab pages are empty boxes. The one list sits below the notebook, so switching tabs only
    // changes which list the model shows and refills the shared list. The unique_ptrs keep the
    // pages alive until run returns.
    std::vector<std::unique_ptr<Gtk::Box>> tabPages;
    for (const std::string& caption : captions) {
        tabPages.push_back(std::make_unique<Gtk::Box>());
        tabs.append_page(*tabPages.back(), Text::valid(caption));
    }

    Columns columns;
    auto store = Gtk::ListStore::create(columns);
    Gtk::TreeView list(store);
    list.set_name("page-manager-list");
    const auto titles = PageManagerModel::columnTitles(currentLanguage());
    // An editable checkbox writes each toggle into the store, which fires row_changed and so
    // reaches model.check.
    list.append_column_editable("", columns.checked);
    auto* titleColumn = Gtk::manage(new Gtk::TreeViewColumn(Text::valid(titles.at(0))));
    titleColumn->pack_start(columns.icon, false);
    titleColumn->pack_start(columns.title, true);
    titleColumn->set_fixed_width(PageManagerModel::kTitleColumnWidth);
    titleColumn->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    titleColumn->set_resizable(true);
    list.append_column(*titleColumn);
    // The address column ends up at index 2 (checkbox 0, title 1, address 2), which the
    // right-double-click handler relies on.
    list.append_column(Text::valid(titles.at(1)), columns.url);

    bool filling = false;
    auto refill = [&] {
        filling = true;
        // Clearing the store drops the selection, so it is set again afterwards from
        // model.focused(), where -1 means no row.
        store->clear();
        for (const PageManagerModel::Row& row : model.rows()) {
            auto item = *store->append();
            item[columns.checked] = row.checked;
            item[columns.icon] = icons.image(row.page.state);
            item[columns.title] = Text::valid(row.page.title);
            item[columns.url] = Text::valid(row.page.url);
        }
        if (model.focused() >= 0) {
            Gtk::TreePath path;
            path.push_back(model.focused());
            list.get_selection()->select(path);
        }
        filling = false;
    };
    sigc::connection rowChanged = store->signal_row_changed().connect(
        [&](const Gtk::TreePath& path, const Gtk::TreeIter& it) {
            // The list is flat, so the first index of the path is the row number. Outside refill,
            // only a checkbox toggle changes a row.
            if (!filling && !path.empty()) model.check(path.front(), (*it)[columns.checked]);
        });
    sigc::connection selectionChanged = list.get_selection()->signal_changed().connect([&] {
        if (filling) return;
        const auto selected = list.get_selection()->get_selected();
        // An empty selection tells the model -1.
        model.focus(selected ? store->get_path(selected).front() : -1);
    });
    sigc::connection switchingPage =
        tabs.signal_switch_page().connect([&](Gtk::Widget*, guint page) {
            // A page number past the end of kLists is ignored, for example if there are more
            // captions than lists.
            if (filling || page >= std::size(kLists)) return;
            model.show(kLists[page]);
            refill();
        });

    // Builds a managed button, so the button box owns it. Its label comes from the dialog texts by
    // id, with the fallback used when the id has no text.
    auto button = [&](int id, const char* fallback) {
        auto* made =
            Gtk::manage(new Gtk::Button(Text::mnemonic(Text::of(texts, id, fallback)), true));
        return made;
    };
    Gtk::Button* selectAll = button(PageManagerModel::kSelectAllId, "Select &All");
    Gtk::Button* selectNone = button(PageManagerModel::kSelectNoneId, "Select &None");
    Gtk::Button* openCurrent = button(PageManagerModel::kOpenCurrentId, "Open Current");
    Gtk::Button* openSelected = button(PageManagerModel::kOpenSelectedId, "Open Selected");
    Gtk::Button* deleteCurrent = button(PageManagerModel::kDeleteCurrentId, "Delete Current");
    Gtk::Button* deleteSelected = button(PageManagerModel::kDeleteSelectedId, "Delete Selected");
    Gtk::Button* editTitle = button(PageManagerModel::kEditTitleId, "Edit &Title");
    Gtk::Button* editUrl = button(PageManagerModel::kEditUrlId, "Edit &URL");
    // Wraps an action so it runs, the list is rebuilt, and the Open Selected button is enabled or
    // disabled from the model. The action is captured by value; everything else is captured by
    // reference.
    auto after = [&](auto work) {
        return [&, work] {
            work();
            refill();
            openSelected->set_sensitive(model.canOpenSelected());
        };
    };
    selectAll->signal_clicked().connect(after([&] { model.checkAll(true); }));
    selectNone->signal_clicked().connect(after([&] { model.checkAll(false); }));
    openCurrent->signal_clicked().connect(after([&] { model.openCurrent(); }));
    deleteCurrent->signal_clicked().connect(after([&] { model.deleteCurrent(); }));
    deleteSelected->signal_clicked().connect(after([&] { model.deleteSelected(); }));
    editTitle->signal_clicked().connect(after([&] { model.editTitle(); }));
    editUrl->signal_clicked().connect(after([&] { model.editUrl(); }));
    // The dialog is hidden while the model opens pages. On success it ends with RESPONSE_CLOSE,
    // which is not OK, so confirm is not called. On failure the dialog shows again.
    openSelected->signal_clicked().connect([&] {
        dialog.hide();
        if (model.openSelected()) {
            dialog.response(Gtk::RESPONSE_CLOSE);
        } else {
            dialog.show();
        }
    });
    // Activating a row, by double click or Enter, focuses that row and opens it. This path does
    // not update the Open Selected button.
    list.signal_row_activated().connect([&](const Gtk::TreePath& path, Gtk::TreeViewColumn*) {
        model.focus(path.front());
        model.openCurrent();
        refill();
    });
    // A right double click edits the title or the address, by the column under the pointer.
    list.signal_button_press_event().connect(
        [&](GdkEventButton* event) {
            // Connected ahead of the tree view's own handler, so a right double click is taken
            // before the view can act on it.
            if (event->type != GDK_2BUTTON_PRESS || event->button != 3) return false;
            Gtk::TreePath path;
            Gtk::TreeViewColumn* column = nullptr;
            int cellX = 0, cellY = 0;
            // A click below the last row falls through unhandled.
            if (!list.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), path,
                                      column, cellX, cellY))
                return false;
            model.focus(path.front());
            // A click in the checkbox column edits nothing, but the list is still refilled and the
            // click consumed.
            if (column == titleColumn) {
                model.editTitle();
            } else if (column == list.get_column(2)) {
                model.editUrl();
            }
            refill();
            return true;
        },
        false);

    Gtk::ScrolledWindow scroller;
    scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller.set_shadow_type(Gtk::SHADOW_IN);
    scroller.add(list);
    Gtk::ButtonBox buttons(Gtk::ORIENTATION_VERTICAL);
    buttons.set_layout(Gtk::BUTTONBOX_START);
    buttons.set_spacing(6);
    for (Gtk::Button* each : {selectAll, selectNone, openCurrent, openSelected, deleteCurrent,
                              deleteSelected, editTitle, editUrl})
        buttons.pack_start(*each);
    Gtk::Box listArea(Gtk::ORIENTATION_VERTICAL, 0);
    listArea.pack_start(tabs, Gtk::PACK_SHRINK);
    listArea.pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
    Gtk::Box body(Gtk::ORIENTATION_HORIZONTAL, 8);
    body.set_border_width(8);
    body.pack_start(listArea, Gtk::PACK_EXPAND_WIDGET);
    body.pack_start(buttons, Gtk::PACK_SHRINK);
    dialog.get_content_area()->pack_start(body, Gtk::PACK_EXPAND_WIDGET);

    // Guards the tab switch so that choosing the starting tab does not call model.show for the
    // list already shown. The single refill below fills the list once.
    filling = true;
    // If no entry of kLists matches model.list(), the notebook keeps its default page.
    for (std::size_t i = 0; i < std::size(kLists); ++i)
        if (kLists[i] == model.list()) tabs.set_current_page(static_cast<int>(i));
    filling = false;
    refill();
    openSelected->set_sensitive(model.canOpenSelected());
    dialog.show_all();
    const int answer = GtkDialogs::runModal(dialog);
    dialog.hide();
    // Taking the widgets apart switches pages and selections: the handlers must not run on
    // locals that are already gone.
    rowChanged.disconnect();
    selectionChanged.disconnect();
    switchingPage.disconnect();
    // Only OK commits. Cancel, close, and a successful Open Selected all skip confirm.
    if (answer == Gtk::RESPONSE_OK) model.confirm();
}

}  // namespace velvane
