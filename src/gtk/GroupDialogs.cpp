/*
 * Builds three modal GTK dialogs over group models: one member's name, address and flags; choosing
 * members and a name to save them as a group; and editing the list of groups and their members.
 * Each dialog copies the model into widgets and writes edits back through signal handlers, while
 * some controls are read only when OK is chosen. MemberList binds a GroupMemberRows to a tree view
 * and is shared by the last two dialogs. After each change it rebuilds its whole store from the
 * rows, and a filling flag stops that rebuild from echoing selection changes back into the model.
 */
#include "gtk/GroupDialogs.h"

#include <ctime>

#include "app/language/Language.h"
#include "gtk/AddressDialogText.h"
#include "gtk/GtkDialogs.h"
#include "windows/SaveAsGroupModel.h"
#include "windows/SetGroupsModel.h"
#include "windows/UrlInGroupModel.h"

namespace velvane {
namespace {

using Text = AddressDialogText;

// Centers the dialog over the parent and keeps it above it; with a null parent the position is
// left alone. Modality comes from each dialog's constructor argument.
void placeOver(Gtk::Dialog& dialog, Gtk::Window* parent) {
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    }
}

// Store layout of a member list: the "opens" check box, then the display name, then the URL.
class MemberColumns : public Gtk::TreeModelColumnRecord {
  public:
    MemberColumns() {
        add(checked);
        add(name);
        add(url);
    }
    Gtk::TreeModelColumn<bool> checked;
    Gtk::TreeModelColumn<Glib::ustring> name;
    Gtk::TreeModelColumn<Glib::ustring> url;
};

// Store layout of the group list: whether the group is the start group, and its name.
class GroupColumns : public Gtk::TreeModelColumnRecord {
  public:
    GroupColumns() {
        add(start);
        add(name);
    }
    Gtk::TreeModelColumn<bool> start;
    Gtk::TreeModelColumn<Glib::ustring> name;
};

// A member list bound to its rows: check boxes, Name and URL, selection and the edit dialog.
class MemberList {
  public:
    // columns_ is declared before store_ and view_, so the column record exists when the store is
    // created from it; member order sets construction order.
    MemberList(GroupMemberRows& rows, const std::vector<std::string>& titles, int nameWidth,
               const char* widgetName)
        : rows_(rows), store_(Gtk::ListStore::create(columns_)), view_(store_) {
        view_.set_name(widgetName);
        view_.set_grid_lines(Gtk::TREE_VIEW_GRID_LINES_BOTH);
        // append_column_editable returns the new column count, so subtracting one gives the
        // toggle's index, here 0; Name and URL follow as columns 1 and 2.
        const int toggle = view_.append_column_editable("", columns_.checked) - 1;
        if (auto* cell =
                dynamic_cast<Gtk::CellRendererToggle*>(view_.get_column_cell_renderer(toggle)))
            cell->signal_toggled().connect([this](const Glib::ustring& path) {
                // A flat list's path holds one index, the row number. The new state is the model's
                // current value inverted, not a value read from the cell.
                const int row = Gtk::TreePath(path).front();
                rows_.setChecked(row, !rows_.rows()[static_cast<std::size_t>(row)].opens);
            });
        view_.append_column(Text::valid(titles.at(0)), columns_.name);
        view_.append_column(Text::valid(titles.at(1)), columns_.url);
        // Column 1 is Name; it starts at the given width and the user may resize it.
        view_.get_column(1)->set_fixed_width(nameWidth);
        view_.get_column(1)->set_resizable(true);
        view_.get_selection()->signal_changed().connect([this] {
            // refill clears and reselects rows. Without this guard, clearing the store would
            // report no selection and set the model's selection to -1 before refill restores the
            // saved row.
            if (filling_) return;
            const auto selected = view_.get_selection()->get_selected();
            // No selected row is reported to the model as -1.
            rows_.select(selected ? store_->get_path(selected).front() : -1);
        });
        scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
        scroller_.set_shadow_type(Gtk::SHADOW_IN);
        scroller_.add(view_);
    }

    Gtk::TreeView& view() { return view_; }
    Gtk::Widget& widget() { return scroller_; }

    // Rebuilds every row from the model, then selects and scrolls to the model's selected row; a
    // selection of -1 leaves nothing selected.
    void refill() {
        filling_ = true;
        store_->clear();
        for (const GroupMember& row : rows_.rows()) {
            auto item = *store_->append();
            item[columns_.checked] = row.opens;
            item[columns_.name] = Text::valid(row.name);
            item[columns_.url] = Text::valid(row.url);
        }
        // Rows are reselected inside the filling window, so this programmatic selection is not
        // sent back to the model.
        if (rows_.selected() >= 0) {
            Gtk::TreePath path;
            path.push_back(rows_.selected());
            view_.get_selection()->select(path);
            view_.scroll_to_row(path);
        }
        filling_ = false;
    }

    // Opens the member editor on a copy built by the rows for the selected member. The list is
    // redrawn only when the editor returns OK and applyEdit returns true. With no selection
    // nothing opens.
    void edit(Gtk::Window* parent, int defaultFlags) {
        if (rows_.selected() < 0) return;
        UrlInGroupModel editor = rows_.editorForSelected(defaultFlags);
        if (GroupDialogs::runUrlInGroup(parent, editor) && rows_.applyEdit(editor)) refill();
    }
    // step is -1 for up and +1 for down. The view is rebuilt from the model's new order rather
    // than moving the row in the store.
    void move(int step) {
        rows_.moveSelected(step);
        refill();
    }

  private:
    GroupMemberRows& rows_;
    MemberColumns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    Gtk::TreeView view_;
    Gtk::ScrolledWindow scroller_;
    // True only while refill runs.
    bool filling_ = false;
};

// An icon-only button created with make_managed, so the container it is packed into owns it.
Gtk::Button* arrowButton(const char* icon) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
    return button;
}

}  // namespace

// Name, URL and the special flag are written into the model on every change, so okEnabled can
// judge the current values. The open flag and the six content flags are copied only after OK.
bool GroupDialogs::runUrlInGroup(Gtk::Window* parent, UrlInGroupModel& model) {
    using M = UrlInGroupModel;
    const TranslatableDialog texts = model.dialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("group-url-dialog");
    placeOver(dialog, parent);
    dialog.set_default_size(460, -1);
    Text::addButtons(dialog, texts);

    Gtk::Grid grid;
    grid.set_row_spacing(6);
    grid.set_column_spacing(8);
    grid.set_border_width(10);
    Gtk::Label nameLabel(Text::mnemonic(Text::of(texts, M::kNameLabelId, "Name:")), true);
    Gtk::Label urlLabel(Text::mnemonic(Text::of(texts, M::kUrlLabelId, "URL:")), true);
    nameLabel.set_xalign(0.0f);
    urlLabel.set_xalign(0.0f);
    urlLabel.set_yalign(0.0f);
    Gtk::Entry name;
    name.set_name("group-url-name");
    name.set_text(Text::valid(model.name));
    name.set_activates_default(true);
    name.set_hexpand(true);
    Gtk::TextView url;
    url.set_name("group-url-address");
    // An address rarely has spaces, so it wraps at any character.
    url.set_wrap_mode(Gtk::WRAP_CHAR);
    url.get_buffer()->set_text(Text::valid(model.url));
    Gtk::ScrolledWindow urlScroller;
    urlScroller.set_shadow_type(Gtk::SHADOW_IN);
    urlScroller.set_size_request(-1, 60);
    urlScroller.add(url);
    nameLabel.set_mnemonic_widget(name);
    urlLabel.set_mnemonic_widget(url);
    grid.attach(nameLabel, 0, 0);
    grid.attach(name, 1, 0);
    grid.attach(urlLabel, 0, 1);
    grid.attach(urlScroller, 1, 1);

    // Makes a managed check box whose label is the translated text for id, or the given English
    // fallback, and sets it to value.
    auto check = [&](int id, const char* fallback, bool value) {
        auto* box = Gtk::make_managed<Gtk::CheckButton>(
            Text::mnemonic(Text::of(texts, id, fallback)), true);
        box->set_active(value);
        return box;
    };
    Gtk::CheckButton* opens = check(M::kOpensId, "Open the url when open group", model.opens);
    Gtk::CheckButton* special = check(M::kSpecialId, "Use Special Download Control", model.special);
    opens->set_name("group-url-opens");
    special->set_name("group-url-special");
    // Pairs each content check box with the model field it is copied into after OK.
    struct Box {
        Gtk::CheckButton* button;
        bool* value;
    };
    const Box boxes[] = {
        {check(M::kImagesId, "Show Images", model.showImages), &model.showImages},
        {check(M::kSoundsId, "Play Sounds", model.playSounds), &model.playSounds},
        {check(M::kVideosId, "Play Videos", model.playVideos), &model.playVideos},
        {check(M::kActiveXId, "Enable ActiveX", model.enableActiveX), &model.enableActiveX},
        {check(M::kJavaId, "Enable Java", model.enableJava), &model.enableJava},
        {check(M::kScriptId, "Enable Script", model.enableScript), &model.enableScript},
    };
    grid.attach(*opens, 0, 2, 2, 1);
    grid.attach(*special, 0, 3, 2, 1);
    Gtk::Grid boxGrid;
    boxGrid.set_column_spacing(12);
    boxGrid.set_margin_start(20);
    // Six boxes in two columns of three: i / 3 picks the column and i % 3 the row, so i = 4
    // (Enable Java) lands in column 1, row 1.
    for (int i = 0; i < 6; ++i) boxGrid.attach(*boxes[i].button, i / 3, i % 3);
    grid.attach(boxGrid, 0, 4, 2, 1);
    dialog.get_content_area()->pack_start(grid, Gtk::PACK_EXPAND_WIDGET);

    // Copies the live fields into the model and greys out the six content boxes unless special
    // download control is on. It lets OK be pressed only while the model's okEnabled is true.
    auto update = [&] {
        model.name = name.get_text();
        model.url = url.get_buffer()->get_text();
        model.special = special->get_active();
        for (const Box& box : boxes) box.button->set_sensitive(model.special);
        dialog.set_response_sensitive(Gtk::RESPONSE_OK, model.okEnabled());
    };
    name.signal_changed().connect(update);
    url.get_buffer()->signal_changed().connect(update);
    special->signal_toggled().connect(update);
    // Run once before showing, so the initial sensitivity already matches the model.
    update();
    dialog.show_all();

    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return false;
    // The fields are copied once more before the remaining flags are read.
    update();
    model.opens = opens->get_active();
    for (const Box& box : boxes) *box.value = box.button->get_active();
    return true;
}

// The member rows come from the model. The user checks, orders and edits them, then picks or types
// a group name. Get Time lets the model build a name from the current local time. OK returns only
// when the model accepts the name.
bool GroupDialogs::runSaveAsGroup(Gtk::Window* parent, SaveAsGroupModel& model) {
    using M = SaveAsGroupModel;
    const TranslatableDialog texts = model.dialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("group-select-dialog");
    placeOver(dialog, parent);
    dialog.set_default_size(560, 380);
    Text::addButtons(dialog, texts);
    // Parent for the nested member editor; the handlers capture it by reference.
    Gtk::Window& self = dialog;

    MemberList list(model.rows, model.columnTitles(currentLanguage()), M::kNameColumnWidth,
                    "group-select-list");
    list.view().signal_row_activated().connect(
        [&](const Gtk::TreePath&, Gtk::TreeViewColumn*) { list.edit(&self, 0); });

    Gtk::Label nameLabel(Text::mnemonic(Text::of(texts, M::kNameLabelId, "Group Name:")), true);
    // A ComboBoxText built with true has an entry, so a name can be typed or picked from the
    // existing groups.
    Gtk::ComboBoxText name(true);
    name.set_name("group-select-name");
    for (const std::string& group : model.groupNames()) name.append(Text::valid(group));
    Gtk::Entry* nameEntry = name.get_entry();
    nameEntry->set_text(Text::valid(model.groupName));
    nameEntry->set_activates_default(true);
    nameLabel.set_mnemonic_widget(*nameEntry);
    name.set_hexpand(true);
    Gtk::Button getTime(Text::mnemonic(Text::of(texts, M::kGetTimeId, "Get &Time")), true);
    getTime.signal_clicked().connect([&] {
        // tm_mon counts from 0, so the model receives months 1 to 12; tm_mday is already 1-based.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        model.useTime({.month = local.tm_mon + 1,
                       .day = local.tm_mday,
                       .hour = local.tm_hour,
                       .minute = local.tm_min,
                       .second = local.tm_sec});
        // The entry shows whatever name the model produced.
        nameEntry->set_text(Text::valid(model.groupName));
    });

    Gtk::Button selectAll(Text::mnemonic(Text::of(texts, M::kSelectAllId, "Select &All")), true);
    Gtk::Button selectNone(Text::mnemonic(Text::of(texts, M::kSelectNoneId, "Select &None")), true);
    Gtk::Button edit(Text::mnemonic(Text::of(texts, M::kEditId, "&Edit")), true);
    // Both buttons change every row in the model, then rebuild the view to match.
    selectAll.signal_clicked().connect([&] {
        model.rows.checkAll(true);
        list.refill();
    });
    selectNone.signal_clicked().connect([&] {
        model.rows.checkAll(false);
        list.refill();
    });
    edit.signal_clicked().connect([&] { list.edit(&self, 0); });
    Gtk::Button* up = arrowButton("go-up-symbolic");
    Gtk::Button* down = arrowButton("go-down-symbolic");
    up->signal_clicked().connect([&] { list.move(-1); });
    down->signal_clicked().connect([&] { list.move(+1); });

    Gtk::Box nameRow(Gtk::ORIENTATION_HORIZONTAL, 6);
    nameRow.pack_start(nameLabel, Gtk::PACK_SHRINK);
    nameRow.pack_start(name, Gtk::PACK_EXPAND_WIDGET);
    nameRow.pack_start(getTime, Gtk::PACK_SHRINK);
    Gtk::Box buttons(Gtk::ORIENTATION_HORIZONTAL, 6);
    buttons.pack_start(selectAll, Gtk::PACK_SHRINK);
    buttons.pack_start(selectNone, Gtk::PACK_SHRINK);
    buttons.pack_start(edit, Gtk::PACK_SHRINK);
    buttons.pack_start(*up, Gtk::PACK_SHRINK);
    buttons.pack_start(*down, Gtk::PACK_SHRINK);
    Gtk::Box body(Gtk::ORIENTATION_VERTICAL, 8);
    body.set_border_width(8);
    body.pack_start(list.widget(), Gtk::PACK_EXPAND_WIDGET);
    body.pack_start(buttons, Gtk::PACK_SHRINK);
    body.pack_start(nameRow, Gtk::PACK_SHRINK);
    dialog.get_content_area()->pack_start(body, Gtk::PACK_EXPAND_WIDGET);
    list.refill();
    dialog.show_all();
    // The name field takes focus, so Enter in it activates OK.
    nameEntry->grab_focus();

    // A name that cannot be saved keeps the dialog open.
    while (GtkDialogs::runModal(dialog) == Gtk::RESPONSE_OK) {
        // The typed name is copied only on OK. A rejected name stays in the entry for correction,
        // and the dialog runs again with its state intact.
        model.groupName = nameEntry->get_text();
        if (model.accept()) return true;
    }
    return false;
}

// Two linked lists: groups on the left and the members of the selected group on the right. Group
// and member edits go into the model at once. Only the two check boxes wait for OK.
bool GroupDialogs::runSetGroups(Gtk::Window* parent, SetGroupsModel& model) {
    using M = SetGroupsModel;
    const TranslatableDialog texts = model.dialog(currentLanguage());
    Gtk::Dialog dialog(Text::valid(texts.caption), true);
    dialog.set_name("set-groups-dialog");
    placeOver(dialog, parent);
    dialog.set_default_size(640, 420);
    Text::addButtons(dialog, texts);
    Gtk::Window& self = dialog;

    GroupColumns groupColumns;
    auto groupStore = Gtk::ListStore::create(groupColumns);
    Gtk::TreeView groups(groupStore);
    groups.set_name("set-groups-groups");
    groups.set_headers_visible(false);
    // The start toggle is column 0 and the name column 1, since append_column_editable returns the
    // column count.
    const int startColumn = groups.append_column_editable("", groupColumns.start) - 1;
    // Group names are edited in place; the edits go to renameGroup.
    const int nameColumn = groups.append_column_editable("", groupColumns.name) - 1;

    MemberList members(model.members, model.memberColumnTitles(currentLanguage()),
                       M::kNameColumnWidth, "set-groups-members");
    Gtk::Button insertMember(Text::mnemonic(Text::of(texts, M::kInsertMemberId, "Insert")), true);

    // Guards the group selection handler while the group store is rebuilt, as filling_ does for
    // MemberList.
    bool filling = false;
    // Rebuilds the group rows and restores the model's selected group. It then refreshes the
    // member list for that group and enables Insert only when there is a current group.
    auto refillGroups = [&] {
        filling = true;
        groupStore->clear();
        for (int i = 0; i < static_cast<int>(model.groups().size()); ++i) {
            auto item = *groupStore->append();
            item[groupColumns.start] = model.isStartGroup(i);
            item[groupColumns.name] = Text::valid(model.groups()[static_cast<std::size_t>(i)]);
        }
        if (model.selectedGroup() >= 0) {
            Gtk::TreePath path;
            path.push_back(model.selectedGroup());
            groups.get_selection()->select(path);
        }
        filling = false;
        members.refill();
        insertMember.set_sensitive(model.hasCurrentGroup());
    };
    // A new group selection switches the member list to that group's members; no selection is sent
    // as -1.
    groups.get_selection()->signal_changed().connect([&] {
        if (filling) return;
        const auto selected = groups.get_selection()->get_selected();
        model.selectGroup(selected ? groupStore->get_path(selected).front() : -1);
        members.refill();
        insertMember.set_sensitive(model.hasCurrentGroup());
    });
    if (auto* cell =
            dynamic_cast<Gtk::CellRendererToggle*>(groups.get_column_cell_renderer(startColumn)))
        cell->signal_toggled().connect([&](const Glib::ustring& path) {
            const int row = Gtk::TreePath(path).front();
            // Every row's flag is rewritten, not just the toggled one, because setting one group
            // as start may clear another.
            model.setStartGroup(row, !model.isStartGroup(row));
            // Only one start group: the rows show the model's answer.
            filling = true;
            int i = 0;
            for (auto& item : groupStore->children())
                item[groupColumns.start] = model.isStartGroup(i++);
            filling = false;
        });
    if (auto* cell =
            dynamic_cast<Gtk::CellRendererText*>(groups.get_column_cell_renderer(nameColumn)))
        cell->signal_edited().connect([&](const Glib::ustring& path, const Glib::ustring& text) {
            // The list is rebuilt from the model, so it shows the name the model kept.
            model.renameGroup(Gtk::TreePath(path).front(), text);
            refillGroups();
        });

    // A member dragged onto a group: moved there, or copied with Ctrl.
    const std::vector<Gtk::TargetEntry> targets{
        Gtk::TargetEntry("application/x-velvane-group-member", Gtk::TARGET_SAME_APP)};
    // Drags start from a member row with the left button, may move or copy, and are limited to
    // this program.
    members.view().enable_model_drag_source(targets, Gdk::BUTTON1_MASK,
                                            Gdk::ACTION_MOVE | Gdk::ACTION_COPY);
    groups.enable_model_drag_dest(targets, Gdk::ACTION_MOVE | Gdk::ACTION_COPY);
    members.view().signal_drag_data_get().connect(
        [](const Glib::RefPtr<Gdk::DragContext>&, Gtk::SelectionData& data, guint, guint) {
            // The payload is only a marker. The member that moves is the member list's selection,
            // read when the drop arrives.
            data.set("application/x-velvane-group-member", "member");
        });
    groups.signal_drag_data_received().connect(
        [&](const Glib::RefPtr<Gdk::DragContext>& context, int x, int y, const Gtk::SelectionData&,
            guint, guint time) {
            Gtk::TreePath path;
            Gtk::TreeViewDropPosition position;
            // Any action other than copy is treated as a move.
            const bool copy = context->get_selected_action() == Gdk::ACTION_COPY;
            // The group under the pointer receives the member; a drop outside any row, or one the
            // model refuses, changes nothing.
            if (groups.get_dest_row_at_pos(x, y, path, position) &&
                model.dropMember(model.members.selected(), path.front(), copy))
                members.refill();
            // The list itself is never reordered by the drop.
            context->drag_finish(false, false, time);
            // The handler is connected with after = false, so it runs before the tree view's
            // default handler. Stopping the emission keeps that handler from running.
            groups.signal_drag_data_received().emission_stop();
        },
        false);

    Gtk::Button insertGroup(Text::mnemonic(Text::of(texts, M::kInsertGroupId, "Insert")), true);
    Gtk::Button deleteGroup(Text::mnemonic(Text::of(texts, M::kDeleteGroupId, "Delete")), true);
    insertGroup.signal_clicked().connect([&] {
        // insertGroup returns the new row; after the rebuild the cursor is put on its name cell
        // with editing started, so the user can type the name at once.
        const int row = model.insertGroup();
        refillGroups();
        Gtk::TreePath path;
        path.push_back(row);
        groups.set_cursor(path, *groups.get_column(nameColumn), true);
    });
    deleteGroup.signal_clicked().connect([&] {
        // The rebuild also refreshes the member list, which now follows whichever group the model
        // selects next.
        model.deleteSelectedGroup();
        refillGroups();
        groups.grab_focus();
    });
    Gtk::Button deleteMember(Text::mnemonic(Text::of(texts, M::kDeleteMemberId, "Delete")), true);
    Gtk::Button editMember(Text::mnemonic(Text::of(texts, M::kEditMemberId, "Edit")), true);
    insertMember.signal_clicked().connect([&] {
        // Members can only be added to a selected group; the button is also greyed out when there
        // is none.
        if (!model.hasCurrentGroup()) return;
        // Starts from an empty editor carrying the model's default flags; nothing is inserted on
        // Cancel.
        UrlInGroupModel editor("", "", true, -1, false, model.defaultFlags());
        if (!runUrlInGroup(&self, editor)) return;
        model.members.insert(editor);
        members.refill();
    });
    deleteMember.signal_clicked().connect([&] {
        model.members.removeSelected();
        members.refill();
    });
    // Edit and row activation both pass the model's default flags to the member editor.
    editMember.signal_clicked().connect([&] { members.edit(&self, model.defaultFlags()); });
    members.view().signal_row_activated().connect([&](const Gtk::TreePath&, Gtk::TreeViewColumn*) {
        members.edit(&self, model.defaultFlags());
    });
    Gtk::Button* up = arrowButton("go-up-symbolic");
    Gtk::Button* down = arrowButton("go-down-symbolic");
    up->signal_clicked().connect([&] { members.move(-1); });
    down->signal_clicked().connect([&] { members.move(+1); });

    Gtk::CheckButton showMember(
        Text::mnemonic(Text::of(texts, M::kShowMemberId, "Show Member in Group Menu")), true);
    Gtk::CheckButton closeAll(
        Text::mnemonic(Text::of(texts, M::kCloseAllId, "Close All Before Open New Group")), true);
    showMember.set_active(model.showMember);
    closeAll.set_active(model.closeAllBefore);
    // The note has an empty fallback, so it shows nothing when no translated text exists.
    Gtk::Label note(Text::valid(Text::of(texts, M::kNoteId, "")));
    note.set_line_wrap(true);
    note.set_xalign(0.0f);

    // Stacks a caption, a list and its button row in one managed column; the list and buttons
    // remain objects of this function's stack.
    auto labelled = [&](int id, const char* fallback, Gtk::Widget& list, Gtk::Box& buttons) {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
        auto* label = Gtk::make_managed<Gtk::Label>(Text::valid(Text::of(texts, id, fallback)));
        label->set_xalign(0.0f);
        box->pack_start(*label, Gtk::PACK_SHRINK);
        box->pack_start(list, Gtk::PACK_EXPAND_WIDGET);
        box->pack_start(buttons, Gtk::PACK_SHRINK);
        return box;
    };
    Gtk::ScrolledWindow groupScroller;
    groupScroller.set_shadow_type(Gtk::SHADOW_IN);
    groupScroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    groupScroller.add(groups);
    Gtk::Box groupButtons(Gtk::ORIENTATION_HORIZONTAL, 6);
    groupButtons.pack_start(insertGroup, Gtk::PACK_SHRINK);
    groupButtons.pack_start(deleteGroup, Gtk::PACK_SHRINK);
    Gtk::Box memberButtons(Gtk::ORIENTATION_HORIZONTAL, 6);
    memberButtons.pack_start(insertMember, Gtk::PACK_SHRINK);
    memberButtons.pack_start(deleteMember, Gtk::PACK_SHRINK);
    memberButtons.pack_start(editMember, Gtk::PACK_SHRINK);
    memberButtons.pack_start(*up, Gtk::PACK_SHRINK);
    memberButtons.pack_start(*down, Gtk::PACK_SHRINK);
    Gtk::Box lists(Gtk::ORIENTATION_HORIZONTAL, 10);
    // Both halves are packed with EXPAND_WIDGET, so they share the extra width.
    lists.pack_start(*labelled(M::kGroupsLabelId, "Existing Groups:", groupScroller, groupButtons),
                     Gtk::PACK_EXPAND_WIDGET);
    lists.pack_start(
        *labelled(M::kMembersLabelId, "Group Member:", members.widget(), memberButtons),
        Gtk::PACK_EXPAND_WIDGET);
    Gtk::Box body(Gtk::ORIENTATION_VERTICAL, 8);
    body.set_border_width(8);
    body.pack_start(lists, Gtk::PACK_EXPAND_WIDGET);
    body.pack_start(showMember, Gtk::PACK_SHRINK);
    body.pack_start(closeAll, Gtk::PACK_SHRINK);
    body.pack_start(note, Gtk::PACK_SHRINK);
    dialog.get_content_area()->pack_start(body, Gtk::PACK_EXPAND_WIDGET);
    refillGroups();
    dialog.show_all();

    // Cancel or closing returns false without copying the check boxes; every other change was
    // already made in the model as it happened.
    if (GtkDialogs::runModal(dialog) != Gtk::RESPONSE_OK) return false;
    model.showMember = showMember.get_active();
    model.closeAllBefore = closeAll.get_active();
    return true;
}

}  // namespace velvane
