/*
 * Builds the GTK window behind the link list's view interface: a tool bar of command buttons, a
 * title filter entry and an address filter combo above a list of links with a tick box per row.
 * User actions go to the LinkList: filters to onFilter, buttons to its tool bar, ticks and the
 * selection to its model, activation and right clicks to onRowActivated and onRowContext. The list
 * in turn calls refill and showTicks. Each handler takes path[0] as the model's row index, which
 * holds because refill inserts the rows in model order. filling_ silences the selection and filter
 * reports while refill rewrites the store.
 */
#include "gtk/LinkListWindow.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "gtk/AddressDialogText.h"
#include "pagedata/LinkList.h"
#include "platform/Guard.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

// Offered in the address filter's drop-down: address endings and schemes.
constexpr std::array<const char*, 25> kUrlPresets = {
    "",     ".htm",    ".html", ".shtm",  ".swf", ".xml",  ".asp",       ".php", ".php3",
    ".zip", ".rar",    ".exe",  ".mp3",   ".rm",  ".mpg",  ".jpg",       ".gif", ".png",
    ".bmp", "mailto:", "http:", "https:", "ftp:", "file:", "javascript:"};

// Fixed pixel widths; onResize uses them to give the address column the remaining width.
constexpr int kTitleWidth = 150;
constexpr int kTickWidth = 24;

}  // namespace

LinkListWindow::LinkListWindow(LinkList& list, Gtk::Window* owner) : list_(list) {
    window_.set_name("link-list");
    if (owner) window_.set_transient_for(*owner);
    window_.set_type_hint(Gdk::WINDOW_TYPE_HINT_NORMAL);
    buildToolbar();
    const TranslatableDialog texts = LinkList::texts(currentLanguage());
    nameLabel_.set_text_with_mnemonic(
        AddressDialogText::mnemonic(AddressDialogText::of(texts, LinkList::kNameLabelId, "Name:")));
    urlLabel_.set_text_with_mnemonic(
        AddressDialogText::mnemonic(AddressDialogText::of(texts, LinkList::kUrlLabelId, "URL:")));
    nameFilter_.set_name("link-list-name");
    urlFilter_.set_name("link-list-url");
    for (const char* preset : kUrlPresets) urlFilter_.append(preset);
    // Every button stays visible (no overflow menu) and the boxes keep their natural height.
    toolbar_.set_show_arrow(false);
    for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{
             &toolbar_, &nameLabel_, &nameFilter_, &urlLabel_, &urlFilter_})
        widget->set_valign(Gtk::ALIGN_CENTER);
    nameFilter_.set_width_chars(12);
    bar_.pack_start(toolbar_, Gtk::PACK_EXPAND_WIDGET);
    bar_.pack_start(nameLabel_, Gtk::PACK_SHRINK, 4);
    bar_.pack_start(nameFilter_, Gtk::PACK_SHRINK);
    bar_.pack_start(urlLabel_, Gtk::PACK_SHRINK, 4);
    bar_.pack_start(urlFilter_, Gtk::PACK_SHRINK);
    nameFilter_.signal_changed().connect([this] {
        guard("LinkListWindow name filter", [&] {
            if (!filling_)
                list_.onFilter(LinkListModel::FilterField::Title, nameFilter_.get_text());
        });
    });
    urlFilter_.signal_changed().connect([this] {
        guard("LinkListWindow address filter", [&] {
            // get_entry_text reads the combo's entry, whether the text was typed or picked from
            // the presets.
            if (!filling_)
                list_.onFilter(LinkListModel::FilterField::Address, urlFilter_.get_entry_text());
        });
    });

    store_ = Gtk::ListStore::create(columns_);
    view_.set_name("link-list-rows");
    view_.set_model(store_);
    view_.set_grid_lines(Gtk::TREE_VIEW_GRID_LINES_BOTH);
    // An editable bool column: GTK flips the stored value itself, and onToggled reports the
    // result.
    view_.append_column_editable("", columns_.ticked);
    // Column 0 is the tick column just appended, so its renderer is the toggle.
    if (auto* toggle = dynamic_cast<Gtk::CellRendererToggle*>(view_.get_column_cell_renderer(0)))
        toggle->signal_toggled().connect(sigc::mem_fun(*this, &LinkListWindow::onToggled));
    view_.append_column(str(ids::ColumnTitle), columns_.title);
    view_.append_column(str(ids::ColumnUrl), columns_.url);
    // Columns 1 and 2 are title and address, by the order they were appended.
    titleColumn_ = view_.get_column(1);
    urlColumn_ = view_.get_column(2);
    // Fixed height mode below requires every column to use fixed sizing.
    titleColumn_->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    titleColumn_->set_fixed_width(kTitleWidth);
    titleColumn_->set_resizable(true);
    urlColumn_->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    urlColumn_->set_fixed_width(kTitleWidth * 2);
    urlColumn_->set_resizable(true);
    Gtk::TreeViewColumn* tickColumn = view_.get_column(0);
    tickColumn->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    tickColumn->set_fixed_width(kTickWidth);
    // Rows of one height, measured once: a page of many thousand links fills and scrolls
    // without the view measuring every row.
    view_.set_fixed_height_mode(true);
    view_.get_selection()->signal_changed().connect(
        sigc::mem_fun(*this, &LinkListWindow::onSelectionChanged));
    view_.signal_row_activated().connect(
        [this](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) {
            guard("LinkListWindow row activated", [&] {
                if (!path.empty()) list_.onRowActivated(static_cast<std::size_t>(path[0]));
            });
        });
    // Connected ahead of the view's own handler, so a right press is handled here first.
    view_.signal_button_press_event().connect(sigc::mem_fun(*this, &LinkListWindow::onButtonPress),
                                              false);
    scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller_.add(view_);
    layout_.pack_start(bar_, Gtk::PACK_SHRINK);
    layout_.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    window_.add(layout_);
    // Each new size gives the address column the remaining width again.
    window_.signal_size_allocate().connect(sigc::mem_fun(*this, &LinkListWindow::onResize));
    // Closing only hides it: the window lives until the program ends.
    window_.signal_delete_event().connect([this](GdkEventAny*) {
        window_.hide();
        return true;
    });
    // Only the contents are shown; the window itself appears through show.
    layout_.show_all();
}

LinkListWindow::~LinkListWindow() = default;

void LinkListWindow::buildToolbar() {
    toolbar_.set_toolbar_style(Gtk::TOOLBAR_ICONS);
    toolbar_.set_icon_size(Gtk::ICON_SIZE_SMALL_TOOLBAR);
    const std::array<std::pair<int, const char*>, 11> buttons = {{
        {cmd::LinkListAll, "edit-select-all"},
        {cmd::LinkListNone, "edit-clear"},
        {cmd::LinkListPrevious, "go-up"},
        {cmd::LinkListNext, "go-down"},
        {cmd::LinkListOdd, "format-justify-left"},
        {cmd::LinkListEven, "format-justify-right"},
        {cmd::LinkListOpen, "document-open"},
        {cmd::LinkListCut, "edit-cut"},
        {cmd::LinkListCopyUrl, "edit-copy"},
        {cmd::LinkListEdit, "document-edit"},
        {cmd::LinkListRefresh, "view-refresh"},
    }};
    for (const auto& [id, icon] : buttons) {
        // Separators before Open and Refresh split the buttons into three groups.
        if (id == cmd::LinkListOpen || id == cmd::LinkListRefresh)
            toolbar_.append(*Gtk::manage(new Gtk::SeparatorToolItem()));
        auto* button = Gtk::manage(new Gtk::ToolButton());
        // The tool bar ids are also the ids of their texts.
        button->set_icon_name(icon);
        // With the icons-only style the label is not drawn; the tooltip carries the text.
        button->set_label(str(id));
        button->set_tooltip_text(str(id));
        // Each button gets a distinct widget name built from its command id.
        button->set_name("link-list-" + std::to_string(id));
        // Sized to the icon, not to the widest (hidden) label.
        button->set_homogeneous(false);
        button->signal_clicked().connect([this, commandId = id] {
            guard("LinkListWindow command", [&] { list_.toolbar().execute(commandId); });
        });
        toolbar_.append(*button);
    }
}

void LinkListWindow::show(const Rect& rect, bool maximized) {
    // Position, size and maximized state are applied only before the window is first realized;
    // later calls only bring it forward.
    if (!window_.get_realized()) {
        window_.move(rect.left, rect.top);
        // A zero or negative size keeps the window's default size.
        if (rect.width > 0 && rect.height > 0) window_.set_default_size(rect.width, rect.height);
        if (maximized) window_.maximize();
    }
    // A minimized window is restored before it is presented.
    window_.deiconify();
    window_.present();
}

bool LinkListWindow::maximized() const {
    // gtkmm's getters are not const, hence the cast.
    return const_cast<Gtk::Window&>(window_).is_maximized();
}

Rect LinkListWindow::rect() const {
    auto& window = const_cast<Gtk::Window&>(window_);
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    window.get_position(left, top);
    window.get_size(width, height);
    return {left, top, width, height};
}

void LinkListWindow::refill(const LinkListModel& model) {
    // Clearing the store changes the selection; filling_ keeps that from reaching the model as a
    // choice of the user.
    filling_ = true;
    // Filled apart from the view: one redraw instead of one per row.
    view_.unset_model();
    store_->clear();
    // The C store is used directly for gtk_list_store_insert_with_values.
    GtkListStore* store = store_->gobj();
    const int ticked = columns_.ticked.index();
    const int title = columns_.title.index();
    const int url = columns_.url.index();
    const int index = columns_.row.index();
    // One call per row sets all its values: several times faster than setting them one by one.
    for (std::size_t i = 0; i < model.rowCount(); ++i)
        gtk_list_store_insert_with_values(store, nullptr, -1, ticked, model.ticked(i), title,
                                          model.row(i).title.c_str(), url, model.row(i).url.c_str(),
                                          index, static_cast<unsigned>(i), -1);
    view_.set_model(store_);
    filling_ = false;
}

void LinkListWindow::showTicks(const LinkListModel& model) {
    // Rows are walked in store order, with i as the model index of each.
    std::size_t i = 0;
    for (auto& row : store_->children()) row[columns_.ticked] = model.ticked(i++);
}

void LinkListWindow::setCaption(const std::string& caption) {
    window_.set_title(caption);
}

void LinkListWindow::onToggled(const Glib::ustring& path) {
    guard("LinkListWindow::onToggled", [&] {
        // The toggle's path string is the row number, so "5" is row 5.
        const Gtk::TreeModel::Path at(path);
        if (at.empty()) return;
        const auto index = static_cast<std::size_t>(at[0]);
        // The editable column has flipped the box already.
        Gtk::TreeModel::Row row = *store_->get_iter(at);
        // The box's value after the flip is what goes to the model.
        list_.model().setTicked(index, row[columns_.ticked]);
    });
}

void LinkListWindow::onSelectionChanged() {
    guard("LinkListWindow::onSelectionChanged", [&] {
        if (filling_) return;
        auto selected = view_.get_selection()->get_selected();
        if (!selected) {
            // No selection is reported as no row.
            list_.model().select(std::nullopt);
            return;
        }
        list_.model().select(store_->get_path(selected)[0]);
    });
}

bool LinkListWindow::onButtonPress(GdkEventButton* event) {
    // Only single right presses are handled here.
    if (event->type != GDK_BUTTON_PRESS || event->button != 3) return false;
    guardOr("LinkListWindow::onButtonPress", false, [&] {
        Gtk::TreeModel::Path path;
        Gtk::TreeViewColumn* column = nullptr;
        int cellX = 0;
        int cellY = 0;
        if (!view_.get_path_at_pos(static_cast<int>(event->x), static_cast<int>(event->y), path,
                                   column, cellX, cellY) ||
            path.empty())
            return false;
        // Any column other than the title, the tick column included, counts as a click on the
        // address.
        const bool onAddress = column != titleColumn_;
        list_.onRowContext(static_cast<std::size_t>(path[0]), onAddress);
        return true;
    });
    // A right press is consumed whatever the handler found, so the view's own handler never acts
    // on it.
    return true;
}

void LinkListWindow::onResize(Gtk::Allocation& allocation) {
    // The address column takes the rest of the width, less a margin.
    const int rest = allocation.get_width() - kTitleWidth - 30 - kTickWidth;
    if (urlColumn_ && rest > 50) urlColumn_->set_fixed_width(rest);
}

}  // namespace velvane
