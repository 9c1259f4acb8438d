/*
 * Builds the History side bar: a search entry above a one-column tree whose top rows are the
 * model's days and whose child rows are that day's pages. Typing changes the model's filter and
 * rebuilds the tree, while refill and refillSoon read the history again, the latter batched into
 * one idle callback. Each day is put in with a single placeholder child, and its pages replace
 * that child only when the tree is about to expand the day. The open days are remembered by
 * caption in openDays_ across rebuilds. Left, middle and right presses all end in clickRow, and
 * every handler checks model_ because detach can drop it while the widgets remain.
 */
#include "gtk/HistoryPanel.h"

#include <functional>
#include <vector>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "gtk/AddressDialogText.h"
#include "platform/Guard.h"

namespace velvane {
namespace {

// GDK button numbers, as carried in GdkEventButton::button and passed on to clickRow.
constexpr guint kLeftButton = 1;
constexpr guint kMiddleButton = 2;
constexpr guint kRightButton = 3;

}  // namespace

HistoryPanel::HistoryPanel(HistoryFeature& history)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2),
      model_(std::make_unique<HistoryPanelModel>(history)),
      store_(Gtk::TreeStore::create(columns_)) {
    search_.set_placeholder_text(AddressDialogText::valid(str(ids::HistorySearchHint)));
    // A new search only changes the model's filter and rebuilds the tree from what the model
    // holds, without reading the history again; after detach the field does nothing.
    search_.signal_search_changed().connect([this] {
        if (!model_) return;
        guard("history search", [this] {
            model_->setFilter(search_.get_text());
            rebuild();
        });
    });

    tree_.set_model(store_);
    tree_.set_headers_visible(false);
    tree_.set_enable_search(false);
    // Column 1 is address in the column record, so a page row's tooltip is its URL; day rows leave
    // it empty.
    tree_.set_tooltip_column(1);
    // Single-click activation lets a plain left click reach onRowActivated and so clickRow with
    // the left button.
    tree_.set_activate_on_single_click(true);
    auto* column = Gtk::make_managed<Gtk::TreeViewColumn>();
    auto* text = Gtk::make_managed<Gtk::CellRendererText>();
    text->property_ellipsize() = Pango::ELLIPSIZE_END;
    column->pack_start(*text, true);
    column->add_attribute(text->property_text(), columns_.text);
    tree_.append_column(*column);
    tree_.signal_row_activated().connect(sigc::mem_fun(*this, &HistoryPanel::onRowActivated));
    // Connected ahead of the default handler (the final false), and returning false lets the
    // expansion go on, so the day's pages are already in place of its placeholder when the row
    // opens.
    tree_.signal_test_expand_row().connect(
        [this](const Gtk::TreeModel::iterator& row, const Gtk::TreePath& path) {
            onTestExpand(row, path);
            return false;
        },
        false);
    // Days are remembered by caption, so a day stays open across rebuilds as long as its caption
    // text is the same.
    tree_.signal_row_expanded().connect(
        [this](const Gtk::TreeModel::iterator& row, const Gtk::TreePath&) {
            openDays_.insert(Glib::ustring((*row)[columns_.text]));
        });
    tree_.signal_row_collapsed().connect(
        [this](const Gtk::TreeModel::iterator& row, const Gtk::TreePath&) {
            openDays_.erase(Glib::ustring((*row)[columns_.text]));
        });
    // Connected ahead of the tree's own handler, so a middle or right press is handled here before
    // the tree acts on it.
    tree_.signal_button_press_event().connect(sigc::mem_fun(*this, &HistoryPanel::onButtonPress),
                                              false);

    scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller_.add(tree_);
    pack_start(search_, Gtk::PACK_SHRINK);
    pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
}

HistoryPanel::~HistoryPanel() {
    // A pending idle refill captures this, so it must not outlive the panel.
    pendingRefill_.disconnect();
}

void HistoryPanel::detach() {
    pendingRefill_.disconnect();
    // The menu goes before the model; its items check model_ before acting.
    rowMenu_.reset();
    model_.reset();
    store_->clear();
}

void HistoryPanel::refillSoon() {
    // At most one idle refill is pending; calls made before it runs add nothing. The callback
    // returns false, so it runs once.
    if (!model_ || pendingRefill_.connected()) return;
    pendingRefill_ = Glib::signal_idle().connect([this] {
        guard("history side bar", [this] { refill(); });
        return false;
    });
}

void HistoryPanel::refill() {
    // A direct refill makes a pending idle one redundant.
    pendingRefill_.disconnect();
    if (!model_) return;
    model_->refresh();
    rebuild();
}

void HistoryPanel::rebuild() {
    // The days to open again: those the user had open, and the newest one on the first fill or
    // while searching.
    std::set<std::string> open = openDays_;
    const auto& days = model_->days();
    // Example: on the first fill with days "Today" and "Yesterday", "Today" is opened; later fills
    // without a search open only what the user had open.
    if (!days.empty() && (!filledOnce_ || !model_->filter().empty()))
        open.insert(days.front().caption);
    filledOnce_ = true;

    // The model is taken off the view while rows go in, so the view does not follow each
    // insertion.
    tree_.unset_model();
    store_->clear();
    for (std::size_t day = 0; day < days.size(); ++day) {
        auto row = *store_->append();
        row[columns_.text] = AddressDialogText::valid(days[day].caption);
        row[columns_.day] = static_cast<int>(day);
        // A page of -1 marks a day row.
        row[columns_.page] = -1;
        // A placeholder child, so that the day can be opened before its pages are put in.
        auto placeholder = *store_->append(row.children());
        placeholder[columns_.day] = static_cast<int>(day);
        placeholder[columns_.page] = -1;
    }
    tree_.set_model(store_);
    // Cleared because each expand_row below fires row-expanded, which puts the caption back, so
    // days no longer listed drop out. Each expansion also fires test-expand, which fills that
    // day's pages.
    openDays_.clear();
    for (const auto& row : store_->children()) {
        if (open.count(Glib::ustring(row[columns_.text])) != 0)
            tree_.expand_row(store_->get_path(row), false);
    }
}

void HistoryPanel::onTestExpand(const Gtk::TreeModel::iterator& row, const Gtk::TreePath&) {
    guard("history side bar", [this, &row] { fillDay(row); });
}

void HistoryPanel::fillDay(const Gtk::TreeModel::iterator& dayRow) {
    if (!model_) return;
    const auto children = dayRow->children();
    // Filled already when its first child is a page.
    if (children.empty() || (*children.begin())[columns_.page] >= 0) return;
    const int day = (*dayRow)[columns_.day];
    const auto& days = model_->days();
    // A day number that no longer fits the model's list leaves the placeholder in place.
    if (day < 0 || day >= static_cast<int>(days.size())) return;
    const auto& pages = days[static_cast<std::size_t>(day)].pages;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        auto row = *store_->append(children);
        // A page with no title is shown by its address.
        const std::string& shown = pages[page].title.empty() ? pages[page].url : pages[page].title;
        row[columns_.text] = AddressDialogText::valid(shown);
        row[columns_.address] = AddressDialogText::valid(pages[page].url);
        row[columns_.day] = day;
        row[columns_.page] = static_cast<int>(page);
    }
    // The placeholder is erased last, so the row never has zero children. Pages were appended
    // after it, so children.begin() still points at it.
    store_->erase(children.begin());
}

Gtk::TreePath HistoryPanel::pagePath(int day, int page) const {
    // A linear search by the stored numbers; only days already opened have page rows, since an
    // unopened day holds just its placeholder.
    for (const auto& dayRow : store_->children()) {
        if (dayRow[columns_.day] != day) continue;
        for (const auto& row : dayRow.children())
            if (row[columns_.page] == page) return store_->get_path(row);
    }
    return {};
}

void HistoryPanel::onRowActivated(const Gtk::TreePath& path, Gtk::TreeViewColumn*) {
    // Activation by a single click or from the keyboard counts as a left click.
    guard("history side bar", [this, &path] { clickRow(path, kLeftButton); });
}

bool HistoryPanel::onButtonPress(GdkEventButton* event) {
    // Only single middle and right presses are taken; left clicks and double clicks are left to
    // the tree.
    if (event->type != GDK_BUTTON_PRESS ||
        (event->button != kMiddleButton && event->button != kRightButton))
        return false;
    Gtk::TreePath path;
    Gtk::TreeViewColumn* column = nullptr;
    int cellX = 0;
    int cellY = 0;
    // A press on empty space below the rows goes to the tree.
    if (!tree_.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), path, column,
                               cellX, cellY))
        return false;
    // Selecting the row keeps it highlighted while its menu is open.
    tree_.get_selection()->select(path);
    guard("history side bar", [this, &path, event] { clickRow(path, event->button); });
    // Returning true stops the tree's own handler from acting on the press.
    return true;
}

void HistoryPanel::clickRow(const Gtk::TreePath& path, guint button) {
    if (!model_) return;
    const auto found = store_->get_iter(path);
    if (!found) return;
    const int day = (*found)[columns_.day];
    const int page = (*found)[columns_.page];
    // Day rows are the top level, with a path of depth 1; pages are one level down.
    const bool dayRow = path.size() == 1;
    if (!dayRow && page < 0) return;  // a placeholder
    switch (button) {
        case kLeftButton:
            if (dayRow) {
                // A left click on a day toggles it, which in turn updates openDays_ through the
                // row signals.
                if (tree_.row_expanded(path))
                    tree_.collapse_row(path);
                else
                    tree_.expand_row(path, false);
            } else {
                // The last argument is false here and true for a middle click, which opens the
                // page in a new window.
                model_->open(day, page, false);
            }
            break;
        case kMiddleButton:
            if (!dayRow) model_->open(day, page, true);
            break;
        case kRightButton:
            // A day row asks for the whole day's menu with page -1.
            showRowMenu(day, dayRow ? -1 : page);
            break;
        default:
            break;
    }
}

void HistoryPanel::showRowMenu(int day, int page) {
    // The addresses are taken now: the rows may change while the menu is open.
    const std::vector<std::string> urls = model_->addresses(day, page);
    // A row with no addresses gets no menu.
    if (urls.empty()) return;
    // Replacing the previous menu destroys it.
    rowMenu_ = std::make_unique<Gtk::Menu>();
    const auto add = [this](int caption, std::function<void()> act) {
        auto* item =
            Gtk::make_managed<Gtk::MenuItem>(AddressDialogText::mnemonic(str(caption)), true);
        item->signal_activate().connect([this, act = std::move(act)] {
            guard("history side bar menu", [this, &act] {
                // The model is checked again when the item is chosen, since detach may have run
                // while the menu was open.
                if (model_) act();
            });
        });
        rowMenu_->append(*item);
    };
    if (page >= 0) {
        // For a page only the first address is used.
        const std::string url = urls.front();
        add(ids::HistoryOpenPage, [this, url] { model_->openAddress(url, false); });
        add(ids::HistoryOpenInNewWindow, [this, url] { model_->openAddress(url, true); });
        rowMenu_->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
        add(ids::HistoryDeletePage, [this, url] {
            model_->remove({url});
            // After a deletion the history is read again at once.
            refill();
        });
        // The whole day's addresses are taken now as well, for the same reason as above.
        const std::vector<std::string> wholeDay = model_->addresses(day, -1);
        add(ids::HistoryDeleteDay, [this, wholeDay] {
            model_->remove(wholeDay);
            refill();
        });
    } else {
        add(ids::HistoryDeleteDay, [this, urls] {
            model_->remove(urls);
            refill();
        });
    }
    // Attaching ties the menu to the tree's screen and toplevel.
    rowMenu_->attach_to_widget(tree_);
    rowMenu_->show_all();
    rowMenu_->popup_at_pointer(nullptr);
}

}  // namespace velvane
