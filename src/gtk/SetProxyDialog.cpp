/*
 * Edits proxy categories and their proxies through SetProxyDialogModel in a modal dialog. The left
 * list shows the categories with an icon for each kind and editable names. The right list shows
 * the proxies of model.category(), with in-place renaming and the separate editItem dialog for
 * insert and edit. fillCategories rebuilds the left list and then calls fillProxies, which
 * rebuilds the right list, the bypass entry and the proxy buttons' sensitivity; the shared filling
 * flag mutes selection and entry signals during both. Proxy rows dragged onto a category are moved
 * or copied there, and chooseCategory is a separate small dialog that returns a category name and
 * a clean flag.
 */
#include "gtk/SetProxyDialog.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "gtk/AddressDialogText.h"
#include "gtk/GtkDialogs.h"
#include "platform/Dialogs.h"
#include "proxy/SetProxyDialogModel.h"

namespace velvane {
namespace {

using Text = AddressDialogText;
using Model = SetProxyDialogModel;

// icon holds a theme icon name, bound to the pixbuf renderer's icon-name property.
class CategoryColumns : public Gtk::TreeModelColumnRecord {
  public:
    CategoryColumns() {
        add(icon);
        add(name);
    }
    Gtk::TreeModelColumn<Glib::ustring> icon;
    Gtk::TreeModelColumn<Glib::ustring> name;
};

// All three columns are strings; speed holds the translated speed text, not the number.
class ProxyColumns : public Gtk::TreeModelColumnRecord {
  public:
    ProxyColumns() {
        add(name);
        add(address);
        add(speed);
    }
    Gtk::TreeModelColumn<Glib::ustring> name;
    Gtk::TreeModelColumn<Glib::ustring> address;
    Gtk::TreeModelColumn<Glib::ustring> speed;
};

// A drag target limited to the same application, so only this program's proxy rows can be dropped
// on the category list.
const char* const kProxyRowTarget = "velvane/proxy-row";

int rowOf(const Gtk::TreeModel::Path& path) {
    // The top-level row of a path, or -1 for an empty path.
    return path.empty() ? -1 : path.front();
}

// The "Proxy Item" dialog; false on Cancel.
bool editItem(Gtk::Window& parent, ProxyEntry& item, IDialogs& dialogs) {
    // item is overwritten only after an OK whose input checkItem accepts; each rejected OK shows
    // the problem and runs the dialog again.
    const TranslatableDialog texts = Model::itemDialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), parent, true);
    dialog.set_name("proxy-item-dialog");
    Text::addButtons(dialog, texts);
    Gtk::Entry name, address;
    name.set_name("proxy-item-name");
    address.set_name("proxy-item-url");
    name.set_text(Text::valid(item.name));
    address.set_text(Text::valid(item.address));
    name.set_activates_default(true);
    address.set_activates_default(true);
    address.set_width_chars(40);
    Gtk::ComboBoxText speed;
    speed.set_name("proxy-item-speed");
    // Six consecutive string ids starting at SpeedInvalid make the choices, so the combo's row
    // number equals the speed value; a speed outside 0..5 is clamped before it is shown.
    for (int i = 0; i <= 5; ++i) speed.append(Text::valid(str(ids::SpeedInvalid + i)));
    speed.set_active(std::clamp(item.speed, 0, 5));
    Gtk::Grid grid;
    grid.set_row_spacing(6);
    grid.set_column_spacing(8);
    grid.set_border_width(8);
    const int labels[] = {Model::kItemNameId, Model::kItemUrlId, Model::kItemSpeedId};
    const char* fallbacks[] = {"Proxy Name:", "Proxy URL:", "Proxy Speed:"};
    Gtk::Widget* fields[] = {&name, &address, &speed};
    // The labels are created in the loop, so this vector keeps them alive until the function
    // returns; the grid only holds them.
    std::vector<std::unique_ptr<Gtk::Label>> captions;
    for (int i = 0; i < 3; ++i) {
        captions.push_back(std::make_unique<Gtk::Label>(
            Text::mnemonic(Text::of(texts, labels[i], fallbacks[i])), true));
        captions.back()->set_xalign(0.0f);
        captions.back()->set_mnemonic_widget(*fields[i]);
        grid.attach(*captions.back(), 0, i);
        grid.attach(*fields[i], 1, i);
        fields[i]->set_hexpand(true);
    }
    dialog.get_content_area()->pack_start(grid, Gtk::PACK_EXPAND_WIDGET);
    dialog.show_all();
    while (GtkDialogs::runModal(dialog) == Gtk::RESPONSE_OK) {
        ProxyEntry edited{name.get_text(), address.get_text(), speed.get_active_row_number(), -1};
        if (const int problem = Model::checkItem(edited)) {
            dialogs.messageBox(str(problem), str(ids::AppTitle),
                               MessageBox::Ok | MessageBox::IconWarning);
            continue;
        }
        item = edited;
        return true;
    }
    return false;
}

}  // namespace

bool SetProxyDialog::run(Gtk::Window* parent, Model& model, IDialogs& dialogs) {
    const TranslatableDialog texts = Model::dialog(currentLanguage());
    const auto text = [&](int id, const char* fallback) {
        return Text::mnemonic(Text::of(texts, id, fallback));
    };
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("set-proxy-dialog");
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    dialog.set_default_size(720, 460);
    Text::addButtons(dialog, texts);

    // ---- the categories
    CategoryColumns categoryColumns;
    auto categoryStore = Gtk::ListStore::create(categoryColumns);
    Gtk::TreeView categories(categoryStore);
    categories.set_name("proxy-categories");
    categories.set_headers_visible(false);
    {
        // One column holds both renderers: the icon at its own width and the name taking the rest.
        auto* column = Gtk::manage(new Gtk::TreeViewColumn());
        auto* icon = Gtk::manage(new Gtk::CellRendererPixbuf());
        column->pack_start(*icon, false);
        column->add_attribute(icon->property_icon_name(), categoryColumns.icon);
        auto* name = Gtk::manage(new Gtk::CellRendererText());
        name->property_editable() = true;
        column->pack_start(*name, true);
        column->add_attribute(name->property_text(), categoryColumns.name);
        categories.append_column(*column);
        // The cell changes only when the model accepts the rename, and then shows the model's
        // stored name rather than the typed text; on rejection the old name stays.
        name->signal_edited().connect([&](const Glib::ustring& path, const Glib::ustring& value) {
            if (model.renameCategory(rowOf(Gtk::TreeModel::Path(path)), value))
                (*categoryStore->get_iter(path))[categoryColumns.name] =
                    Text::valid(model.list().categories()[rowOf(Gtk::TreeModel::Path(path))].name);
        });
    }
    Gtk::ScrolledWindow categoryScroll;
    categoryScroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    categoryScroll.set_shadow_type(Gtk::SHADOW_IN);
    categoryScroll.set_size_request(180, -1);
    categoryScroll.add(categories);
    Gtk::Button categoryInsert(text(Model::kCategoryInsertId, "Insert"), true);
    Gtk::Button categoryDelete(text(Model::kCategoryDeleteId, "Delete"), true);
    categoryInsert.set_name("proxy-category-insert");
    categoryDelete.set_name("proxy-category-delete");
    Gtk::Button categoryUp, categoryDown;
    categoryUp.set_image_from_icon_name("go-up");
    categoryDown.set_image_from_icon_name("go-down");
    Gtk::Box categoryButtons(Gtk::ORIENTATION_HORIZONTAL, 4);
    for (Gtk::Button* button : {&categoryInsert, &categoryDelete, &categoryUp, &categoryDown})
        categoryButtons.pack_start(*button, Gtk::PACK_SHRINK);
    Gtk::Box left(Gtk::ORIENTATION_VERTICAL, 4);
    left.pack_start(categoryScroll, Gtk::PACK_EXPAND_WIDGET);
    left.pack_start(categoryButtons, Gtk::PACK_SHRINK);

    // ---- the proxies of the selected category
    ProxyColumns proxyColumns;
    auto proxyStore = Gtk::ListStore::create(proxyColumns);
    Gtk::TreeView proxies(proxyStore);
    proxies.set_name("proxy-rows");
    proxies.set_grid_lines(Gtk::TREE_VIEW_GRID_LINES_BOTH);
    {
        auto* name = Gtk::manage(new Gtk::CellRendererText());
        name->property_editable() = true;
        auto* column = Gtk::manage(new Gtk::TreeViewColumn(
            Text::valid(Text::of(texts, Model::kNameColumnId, "Name")), *name));
        column->add_attribute(name->property_text(), proxyColumns.name);
        column->set_min_width(110);
        column->set_resizable(true);
        proxies.append_column(*column);
        // The same as the category rename, but the stored name is read from the proxies of
        // model.category().
        name->signal_edited().connect([&](const Glib::ustring& path, const Glib::ustring& value) {
            const int row = rowOf(Gtk::TreeModel::Path(path));
            if (model.renameProxy(row, value))
                (*proxyStore->get_iter(path))[proxyColumns.name] =
                    Text::valid(model.list().categories()[model.category()].proxies[row].name);
        });
    }
    proxies.append_column(Text::valid(Text::of(texts, Model::kUrlColumnId, "URL")),
                          proxyColumns.address);
    proxies.append_column(Text::valid(Text::of(texts, Model::kSpeedColumnId, "Speed")),
                          proxyColumns.speed);
    // The name column appended above is 0, so 1 is the URL and 2 is the speed.
    proxies.get_column(1)->set_expand(true);
    proxies.get_column(1)->set_resizable(true);
    proxies.get_column(2)->set_min_width(50);
    Gtk::ScrolledWindow proxyScroll;
    proxyScroll.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    proxyScroll.set_shadow_type(Gtk::SHADOW_IN);
    proxyScroll.add(proxies);
    Gtk::Button proxyInsert(text(Model::kProxyInsertId, "Insert"), true);
    Gtk::Button proxyDelete(text(Model::kProxyDeleteId, "Delete"), true);
    Gtk::Button proxyEdit(text(Model::kProxyEditId, "Edit"), true);
    proxyInsert.set_name("proxy-insert");
    proxyDelete.set_name("proxy-delete");
    proxyEdit.set_name("proxy-edit");
    Gtk::Button proxyUp, proxyDown;
    proxyUp.set_image_from_icon_name("go-up");
    proxyDown.set_image_from_icon_name("go-down");
    Gtk::Box proxyButtons(Gtk::ORIENTATION_HORIZONTAL, 4);
    for (Gtk::Button* button : {&proxyInsert, &proxyDelete, &proxyEdit, &proxyUp, &proxyDown})
        proxyButtons.pack_start(*button, Gtk::PACK_SHRINK);
    Gtk::Box right(Gtk::ORIENTATION_VERTICAL, 4);
    right.pack_start(proxyScroll, Gtk::PACK_EXPAND_WIDGET);
    right.pack_start(proxyButtons, Gtk::PACK_SHRINK);

    Gtk::Paned lists(Gtk::ORIENTATION_HORIZONTAL);
    // The category pane keeps its width when the window is resized and the proxy pane takes the
    // extra space; neither can shrink below its requested size.
    lists.pack1(left, false, false);
    lists.pack2(right, true, false);

    // ---- below
    Gtk::CheckButton enableProxy(text(Model::kEnableProxyId, "Enable Proxy Server"), true);
    Gtk::CheckButton enableWebProxy(
        text(Model::kEnableWebProxyId, "Enable Web Proxy/Translate Proxy"), true);
    enableProxy.set_name("proxy-enable-server");
    enableWebProxy.set_name("proxy-enable-web");
    enableProxy.set_active(model.choice().enableProxy);
    enableWebProxy.set_active(model.choice().enableWebProxy);
    Gtk::Label bypassLabel(
        text(Model::kBypassLabelId, "Proxy Server By pass URL(separate with space):"), true);
    bypassLabel.set_xalign(0.0f);
    Gtk::Entry bypass;
    bypass.set_name("proxy-bypass");
    bypassLabel.set_mnemonic_widget(bypass);
    Gtk::Label note(Text::valid(Text::of(
        texts, Model::kNoteId, "Note: If you want to add a separator item, set name as --")));
    note.set_xalign(0.0f);
    note.set_line_wrap(true);
    Gtk::Box switches(Gtk::ORIENTATION_HORIZONTAL, 12);
    switches.pack_start(enableProxy, Gtk::PACK_SHRINK);
    switches.pack_start(enableWebProxy, Gtk::PACK_SHRINK);

    // ---- filling
    bool filling = false;
    // Selects model.proxyRow() if it is set, or else the first proxy for which model.isChosen is
    // true. The bypass entry shows the category's bypass only when the model says it can be
    // edited. With no category selected, the five proxy buttons are disabled.
    const auto fillProxies = [&] {
        filling = true;
        proxyStore->clear();
        proxies.get_selection()->unselect_all();
        const int at = model.category();
        const bool any = at >= 0;
        if (any) {
            const ProxyCategory& category = model.list().categories()[at];
            for (std::size_t i = 0; i < category.proxies.size(); ++i) {
                const ProxyEntry& proxy = category.proxies[i];
                auto row = *proxyStore->append();
                row[proxyColumns.name] = Text::valid(proxy.name);
                row[proxyColumns.address] = Text::valid(proxy.address);
                row[proxyColumns.speed] =
                    Text::valid(str(ids::SpeedInvalid + std::clamp(proxy.speed, 0, 5)));
            }
            Gtk::TreePath shown;
            if (model.proxyRow() >= 0) {
                shown.push_back(model.proxyRow());
            } else {
                // The shown.empty() test stops at the first chosen row; with rows 2 and 3 chosen,
                // row 2 is selected.
                for (std::size_t i = 0; i < category.proxies.size() && shown.empty(); ++i)
                    if (model.isChosen(static_cast<int>(i))) shown.push_back(static_cast<int>(i));
            }
            if (!shown.empty()) {
                proxies.get_selection()->select(shown);
                proxies.scroll_to_row(shown);
            }
            bypass.set_text(model.bypassEditable() ? Text::valid(category.bypass) : "");
        } else {
            bypass.set_text("");
        }
        bypass.set_sensitive(model.bypassEditable());
        for (Gtk::Widget* button : {&proxyInsert, &proxyDelete, &proxyEdit, &proxyUp, &proxyDown})
            button->set_sensitive(any);
        filling = false;
    };
    // filling is cleared before fillProxies, which sets and clears it again itself.
    const auto fillCategories = [&] {
        filling = true;
        categoryStore->clear();
        categories.get_selection()->unselect_all();
        for (const ProxyCategory& category : model.list().categories()) {
            auto row = *categoryStore->append();
            row[categoryColumns.icon] = category.isProxyServer() ? "network-server" : "web-browser";
            row[categoryColumns.name] = Text::valid(category.name);
        }
        if (model.category() >= 0) {
            Gtk::TreePath selected;
            selected.push_back(model.category());
            categories.get_selection()->select(selected);
            categories.scroll_to_row(selected);
        }
        filling = false;
        fillProxies();
    };
    const auto selectedProxyRow = [&] {
        const auto selected = proxies.get_selection()->get_selected();
        return selected ? rowOf(proxyStore->get_path(selected)) : -1;
    };
    const auto report = [&](int problem) {
        if (problem)
            dialogs.messageBox(str(problem), str(ids::AppTitle),
                               MessageBox::Ok | MessageBox::IconWarning);
        return problem == 0;
    };

    // A new category rebuilds the proxy list for it; with nothing selected, -1 is passed.
    categories.get_selection()->signal_changed().connect([&] {
        if (filling) return;
        const auto selected = categories.get_selection()->get_selected();
        model.selectCategory(selected ? rowOf(categoryStore->get_path(selected)) : -1);
        fillProxies();
    });
    proxies.get_selection()->signal_changed().connect([&] {
        if (!filling) model.selectProxy(selectedProxyRow());
    });
    // The new category's name cell is put straight into editing, so the user types its name at
    // once; the edited handler above applies it.
    categoryInsert.signal_clicked().connect([&] {
        model.insertCategory();
        fillCategories();
        Gtk::TreePath added;
        added.push_back(model.category());
        categories.set_cursor(added, *categories.get_column(0), true);
    });
    categoryDelete.signal_clicked().connect([&] {
        if (model.category() < 0) return;
        // Any answer but Yes keeps the category.
        if (dialogs.messageBox(str(ids::AskDeleteCategory), str(ids::AppTitle),
                               MessageBox::YesNo | MessageBox::IconQuestion) != MessageBox::IdYes)
            return;
        model.deleteCategory();
        fillCategories();
    });
    categoryUp.signal_clicked().connect([&] {
        model.moveCategory(-1);
        fillCategories();
    });
    categoryDown.signal_clicked().connect([&] {
        model.moveCategory(1);
        fillCategories();
    });
    const auto insertProxy = [&] {
        if (model.category() < 0) return;
        ProxyEntry item{"", "http://", 3, -1};
        if (!editItem(dialog, item, dialogs)) return;
        if (report(model.insertProxy(item))) fillProxies();
    };
    // Edits a copy of the selected proxy; the model gets it only after editItem returns true, and
    // the list is refilled only when the model reports no problem.
    const auto editProxy = [&] {
        const int row = model.proxyRow();
        if (model.category() < 0 || row < 0) return;
        ProxyEntry item = model.list().categories()[model.category()].proxies[row];
        if (!editItem(dialog, item, dialogs)) return;
        if (report(model.editProxy(item))) fillProxies();
    };
    proxyInsert.signal_clicked().connect(insertProxy);
    proxyEdit.signal_clicked().connect(editProxy);
    proxies.signal_row_activated().connect(
        [&](const Gtk::TreeModel::Path&, Gtk::TreeViewColumn*) { editProxy(); });
    proxyDelete.signal_clicked().connect([&] {
        model.deleteProxy();
        fillProxies();
    });
    proxyUp.signal_clicked().connect([&] {
        model.moveProxy(-1);
        fillProxies();
    });
    proxyDown.signal_clicked().connect([&] {
        model.moveProxy(1);
        fillProxies();
    });
    // Each change of the bypass text goes to the model, except text set by fillProxies.
    bypass.signal_changed().connect([&] {
        if (!filling) model.setBypass(bypass.get_text());
    });
    // These are connected after the initial set_active calls, so those calls do not reach the
    // model.
    enableProxy.signal_toggled().connect([&] { model.setEnableProxy(enableProxy.get_active()); });
    enableWebProxy.signal_toggled().connect(
        [&] { model.setEnableWebProxy(enableWebProxy.get_active()); });

    // A proxy row dragged onto a category moves there; with Ctrl it is copied.
    const std::vector<Gtk::TargetEntry> targets{
        Gtk::TargetEntry(kProxyRowTarget, Gtk::TARGET_SAME_APP)};
    proxies.drag_source_set(targets, Gdk::BUTTON1_MASK, Gdk::ACTION_MOVE | Gdk::ACTION_COPY);
    categories.drag_dest_set(targets, Gtk::DEST_DEFAULT_ALL, Gdk::ACTION_MOVE | Gdk::ACTION_COPY);
    // The row is captured from the selection when the drag starts and sent as decimal text; the
    // drop handler uses this local value and resets it to -1 after each drop.
    int draggedRow = -1;
    proxies.signal_drag_begin().connect(
        [&](const Glib::RefPtr<Gdk::DragContext>&) { draggedRow = selectedProxyRow(); });
    proxies.signal_drag_data_get().connect(
        [&](const Glib::RefPtr<Gdk::DragContext>&, Gtk::SelectionData& data, guint, guint) {
            data.set(kProxyRowTarget, std::to_string(draggedRow));
        });
    categories.signal_drag_data_received().connect(
        [&](const Glib::RefPtr<Gdk::DragContext>& context, int x, int y, const Gtk::SelectionData&,
            guint, guint time) {
            Gtk::TreeModel::Path path;
            Gtk::TreeViewColumn* column = nullptr;
            int cellX = 0, cellY = 0;
            int bx = 0, by = 0;
            // get_path_at_pos takes bin-window coordinates, so the drop point is converted first;
            // a drop below the last row gives onRow false and changes nothing.
            categories.convert_widget_to_bin_window_coords(x, y, bx, by);
            const bool onRow = categories.get_path_at_pos(bx, by, path, column, cellX, cellY);
            // The copy action copies the proxy; any other action moves it.
            const bool copy = context->get_selected_action() == Gdk::ACTION_COPY;
            if (onRow && draggedRow >= 0 && !model.dropProxy(draggedRow, rowOf(path), copy))
                report(ids::CannotMoveProxy);
            draggedRow = -1;
            // The source is told the drop did not succeed and nothing is deleted there; the model
            // has already applied the change, and fillCategories shows the result either way.
            context->drag_finish(false, false, time);
            fillCategories();
        });

    Gtk::Box& content = *dialog.get_content_area();
    content.set_spacing(6);
    content.set_border_width(8);
    content.pack_start(lists, Gtk::PACK_EXPAND_WIDGET);
    content.pack_start(switches, Gtk::PACK_SHRINK);
    content.pack_start(bypassLabel, Gtk::PACK_SHRINK);
    content.pack_start(bypass, Gtk::PACK_SHRINK);
    content.pack_start(note, Gtk::PACK_SHRINK);
    fillCategories();
    dialog.show_all();
    // Edits have already gone to the model as they were made; the result only tells the caller
    // whether OK was pressed.
    const bool ok = GtkDialogs::runModal(dialog) == Gtk::RESPONSE_OK;
    // Hidden before return, so the dialog is not on screen while the widgets it holds are
    // destroyed.
    dialog.hide();
    return ok;
}

std::optional<std::pair<std::string, bool>> SetProxyDialog::chooseCategory(
    Gtk::Window* parent, const std::vector<std::string>& names, bool offerClean) {
    // The texts are built here, with ids 1000 and 1001 for the label and the check box, and are
    // translated only when a language is enabled.
    TranslatableDialog texts{"DialogSelectProxy",
                             "Input Proxy Category",
                             {{1000, DialogControl::Kind::Static, "Proxy Category:", {}, -1},
                              {1001, DialogControl::Kind::Check, "Clean Category", {}, -1},
                              {1, DialogControl::Kind::Button, "&OK", {}, -1},
                              {2, DialogControl::Kind::Button, "&Cancel", {}, -1}}};
    if (currentLanguage().enabled()) DialogTranslator(currentLanguage()).translate(texts);
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("proxy-category-dialog");
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    Text::addButtons(dialog, texts);
    Gtk::ComboBoxText category(true);
    category.set_name("proxy-category-name");
    for (const std::string& name : names) category.append(Text::valid(name));
    // The first name is preselected, so OK without typing returns it; with no names the entry
    // starts empty.
    if (!names.empty()) category.set_active(0);
    category.get_entry()->set_activates_default(true);
    Gtk::Label label(Text::mnemonic(Text::of(texts, 1000, "Proxy Category:")), true);
    label.set_xalign(0.0f);
    label.set_mnemonic_widget(category);
    Gtk::CheckButton clean(Text::mnemonic(Text::of(texts, 1001, "Clean Category")), true);
    clean.set_name("proxy-category-clean");
    clean.set_sensitive(offerClean);
    Gtk::Box& content = *dialog.get_content_area();
    content.set_spacing(6);
    content.set_border_width(10);
    content.pack_start(label, Gtk::PACK_SHRINK);
    content.pack_start(category, Gtk::PACK_SHRINK);
    content.pack_start(clean, Gtk::PACK_SHRINK);
    dialog.show_all();
    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return std::nullopt;
    // Returns the entry's text, whether typed or picked; the flag is true only when offerClean
    // allowed the check box and it is checked.
    return std::make_pair(std::string(category.get_entry_text()), offerClean && clean.get_active());
}

}  // namespace velvane
