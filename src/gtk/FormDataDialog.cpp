/*
 * Runs the saved form data dialog: a modal window with a list of form URLs, which are the model's
 * sections, a name and data list for the selected section's items, two check boxes and five action
 * buttons. Every widget lives on run()'s stack and the lambdas capture them by reference, which
 * works because runModal blocks until the dialog closes. fillUrls rebuilds the URL list and then
 * calls fillItems, while the filling flag keeps the rebuilds' own selection and toggle signals
 * from reaching the model. Changes made through the buttons stay in the model whatever the result.
 */
#include "gtk/FormDataDialog.h"

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "gtk/GtkDialogs.h"
#include "pagedata/FormDataDialogModel.h"

namespace velvane {
namespace {

using Text = AddressDialogText;
using Model = FormDataDialogModel;

class UrlColumns : public Gtk::TreeModelColumnRecord {
  public:
    UrlColumns() { add(url); }
    Gtk::TreeModelColumn<Glib::ustring> url;
};

class ItemColumns : public Gtk::TreeModelColumnRecord {
  public:
    ItemColumns() {
        add(name);
        add(data);
    }
    Gtk::TreeModelColumn<Glib::ustring> name;
    Gtk::TreeModelColumn<Glib::ustring> data;
};

// Returns the scroller so the call can be packed inline.
Gtk::Widget& scrolled(Gtk::ScrolledWindow& scroller, Gtk::TreeView& list) {
    scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroller.set_shadow_type(Gtk::SHADOW_IN);
    scroller.add(list);
    return scroller;
}

// The selected row's index in the flat list, or -1 when none is selected.
int rowOf(const Glib::RefPtr<Gtk::ListStore>& store, Gtk::TreeView& list) {
    const auto selected = list.get_selection()->get_selected();
    return selected ? store->get_path(selected).front() : -1;
}

}  // namespace

bool FormDataDialog::run(Gtk::Window* parent, Model& model) {
    const TranslatableDialog texts = model.dialog(currentLanguage());
    auto text = [&](int id, const char* fallback) {
        return Text::mnemonic(Text::of(texts, id, fallback));
    };
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("form-data-dialog");
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
    dialog.set_default_size(640, 460);
    Text::addButtons(dialog, texts);

    UrlColumns urlColumns;
    auto urls = Gtk::ListStore::create(urlColumns);
    Gtk::TreeView urlList(urls);
    urlList.set_name("form-urls");
    // Appending with a model column gives a plain text column named from the texts, with "URL" as
    // the fallback.
    urlList.append_column(Text::valid(Text::of(texts, Model::kUrlColumnId, "URL")), urlColumns.url);
    ItemColumns itemColumns;
    auto items = Gtk::ListStore::create(itemColumns);
    Gtk::TreeView itemList(items);
    itemList.set_name("form-items");
    itemList.append_column(Text::valid(Text::of(texts, Model::kNameColumnId, "Name")),
                           itemColumns.name);
    itemList.append_column(Text::valid(Text::of(texts, Model::kDataColumnId, "Data")),
                           itemColumns.data);
    // Only the name column can be resized, and it stays at least 140 pixels wide.
    itemList.get_column(0)->set_resizable(true);
    itemList.get_column(0)->set_min_width(140);

    Gtk::CheckButton autoSubmit(text(Model::kAutoSubmitId, "Auto Submit Form"), true);
    Gtk::CheckButton encrypt(text(Model::kEncryptId, "Encrypt All Form Data When Save Form"), true);
    autoSubmit.set_name("form-auto-submit");
    encrypt.set_name("form-encrypt");
    // Encrypt is set once here; Auto Submit is set by fillItems, since it belongs to the selected
    // section.
    encrypt.set_active(model.encrypt);
    encrypt.signal_toggled().connect([&] { model.encrypt = encrypt.get_active(); });

    // True while the lists are being rebuilt by code rather than changed by the user.
    bool filling = false;
    // Data cells show Model::shownValue of each item rather than its stored value.
    auto fillItems = [&] {
        filling = true;
        items->clear();
        for (const IniEntry& item : model.items()) {
            auto row = *items->append();
            row[itemColumns.name] = Text::valid(item.key);
            row[itemColumns.data] = Model::shownValue(item.value);
        }
        // Set while filling is true, so the toggle handler does not write the shown value back
        // into the model.
        autoSubmit.set_active(model.autoSubmit());
        // With no section selected (selected() is -1), Auto Submit cannot be changed.
        autoSubmit.set_sensitive(model.selected() >= 0);
        filling = false;
    };
    // Clearing the store can fire the selection handler, which filling makes ignore; the model's
    // own selection is then selected again and scrolled into view.
    auto fillUrls = [&] {
        filling = true;
        urls->clear();
        for (const std::string& section : model.sections())
            (*urls->append())[urlColumns.url] = Text::valid(section);
        if (model.selected() >= 0) {
            Gtk::TreePath path;
            path.push_back(model.selected());
            urlList.get_selection()->select(path);
            urlList.scroll_to_row(path);
        }
        // filling is cleared before fillItems, which sets and clears it itself.
        filling = false;
        fillItems();
    };
    // A user's choice of URL selects that section in the model, or -1 when none is selected, and
    // shows its items.
    urlList.get_selection()->signal_changed().connect([&] {
        if (filling) return;
        model.select(rowOf(urls, urlList));
        fillItems();
    });
    autoSubmit.signal_toggled().connect([&] {
        if (!filling) model.setAutoSubmit(autoSubmit.get_active());
    });
    // rowOf gives -1 when no item is selected; the items are rebuilt only when editItem returns
    // true.
    auto edit = [&] {
        if (model.editItem(rowOf(items, itemList))) fillItems();
    };
    itemList.signal_row_activated().connect(
        [&](const Gtk::TreePath&, Gtk::TreeViewColumn*) { edit(); });
    // Activating a URL row passes its index to openSection without changing any list.
    urlList.signal_row_activated().connect(
        [&](const Gtk::TreePath& path, Gtk::TreeViewColumn*) { model.openSection(path.front()); });

    Gtk::Button deleteForm(text(Model::kDeleteFormId, "&Delete Form"), true);
    Gtk::Button deleteAll(text(Model::kDeleteAllId, "Delete &All Form"), true);
    Gtk::Button editData(text(Model::kEditDataId, "&Edit Data"), true);
    Gtk::Button fillPassword(text(Model::kFillPasswordId, "Fill &Password..."), true);
    Gtk::Button mainPassword(text(Model::kMainPasswordId, "&Main Password..."), true);
    deleteForm.set_name("form-delete");
    deleteAll.set_name("form-delete-all");
    // Both delete buttons rebuild the URL list and, through it, the items, since the sections
    // change.
    deleteForm.signal_clicked().connect([&] {
        model.deleteForm();
        fillUrls();
    });
    deleteAll.signal_clicked().connect([&] {
        model.deleteAll();
        fillUrls();
    });
    editData.signal_clicked().connect(edit);
    // The two password buttons only call the model and leave both lists as they are.
    fillPassword.signal_clicked().connect([&] { model.setFillPassword(); });
    mainPassword.signal_clicked().connect([&] { model.setMainPassword(); });

    Gtk::Label urlLabel(text(Model::kUrlListLabelId, "Form URL:"), true);
    Gtk::Label itemLabel(text(Model::kItemListLabelId,
                              "Form Item (meaning of item data value, please see help file):"),
                         true);
    urlLabel.set_xalign(0.0f);
    itemLabel.set_xalign(0.0f);
    urlLabel.set_mnemonic_widget(urlList);
    itemLabel.set_mnemonic_widget(itemList);
    Gtk::ScrolledWindow urlScroller, itemScroller;

    Gtk::ButtonBox buttons(Gtk::ORIENTATION_HORIZONTAL);
    buttons.set_layout(Gtk::BUTTONBOX_START);
    buttons.set_spacing(6);
    // All five buttons go into one row aligned to the start.
    for (Gtk::Button* button : {&deleteForm, &deleteAll, &editData, &fillPassword, &mainPassword})
        buttons.pack_start(*button);
    Gtk::Box checks(Gtk::ORIENTATION_HORIZONTAL, 12);
    checks.pack_start(autoSubmit, Gtk::PACK_SHRINK);
    checks.pack_start(encrypt, Gtk::PACK_SHRINK);

    Gtk::Box body(Gtk::ORIENTATION_VERTICAL, 6);
    body.set_border_width(10);
    body.pack_start(urlLabel, Gtk::PACK_SHRINK);
    body.pack_start(scrolled(urlScroller, urlList), Gtk::PACK_EXPAND_WIDGET);
    body.pack_start(itemLabel, Gtk::PACK_SHRINK);
    body.pack_start(scrolled(itemScroller, itemList), Gtk::PACK_EXPAND_WIDGET);
    body.pack_start(checks, Gtk::PACK_SHRINK);
    body.pack_start(buttons, Gtk::PACK_SHRINK);
    dialog.get_content_area()->pack_start(body, Gtk::PACK_EXPAND_WIDGET);
    // Filled before the dialog is shown, so it opens on the model's current sections and
    // selection.
    fillUrls();
    dialog.show_all();
    // Only RESPONSE_OK gives true; any other response or closing the window gives false.
    return GtkDialogs::runModal(dialog) == Gtk::RESPONSE_OK;
}

}  // namespace velvane
