/*
 * Runs the Auto Sort Save dialog modally and turns its outcome into a SortSaveAnswer. All widgets
 * live on ask's stack and the button handlers capture them by reference, so they act only while
 * dialog.run() is looping. Folder names come from SortSaveFolders. New, Rename and Sort By Date
 * change folders through it and then refill the list, selecting the folder name it returns; Open
 * hands a path to the shell. The show-dialog switch writes straight into the caller's
 * showDialogSwitch, whichever button ends the dialog.
 */
#include "gtk/SortSaveDialog.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "gtk/AddressDialogText.h"
#include "pagedata/PageFileNames.h"
#include "platform/Guard.h"

namespace velvane {
namespace {

// The limit passed to folders.list each time the list is filled.
constexpr std::size_t kListedFolders = 511;

// Auto Save uses 1, so it stays apart from GTK's built-in responses, which are negative.
enum Response {
    kOk = Gtk::RESPONSE_OK,
    kCancel = Gtk::RESPONSE_CANCEL,
    kAutoSave = 1,
};

}  // namespace

SortSaveDialog::SortSaveDialog(Gtk::Window* owner, PlatformServices& platform)
    : owner_(owner), platform_(platform) {}

std::optional<SortSaveAnswer> SortSaveDialog::ask(const SortSaveQuestion& question,
                                                  SortSaveFolders& folders,
                                                  bool& showDialogSwitch) {
    const TranslatableDialog texts = ISortSaveDialog::texts(currentLanguage());
    // Looks up the translated text for an id, falling back to the given text, and passes it
    // through AddressDialogText::mnemonic for the mnemonic-enabled widgets below.
    auto text = [&texts](int id, const std::string& fallback) {
        return AddressDialogText::mnemonic(AddressDialogText::of(texts, id, fallback));
    };
    Gtk::Dialog dialog(AddressDialogText::valid(texts.caption), true);
    dialog.set_name("sort-save-dialog");
    if (owner_) dialog.set_transient_for(*owner_);
    dialog.set_default_size(420, 420);
    Gtk::Box& area = *dialog.get_content_area();
    area.set_spacing(6);
    area.set_border_width(8);

    Gtk::Label nameLabel(text(kFileNameId, "File Name:"), Gtk::ALIGN_START, Gtk::ALIGN_CENTER,
                         true);
    Gtk::Entry name;
    name.set_name("sort-save-name");
    // The name starts from the suggestion that matches the check box; toggling the box later
    // replaces any name the user typed.
    name.set_text(question.byTitle ? question.nameByTitle : question.nameByAddress);
    Gtk::CheckButton byTitle(text(kByTitleId, "Name By Page Title"), true);
    byTitle.set_active(question.byTitle);
    byTitle.signal_toggled().connect([&] {
        name.set_text(byTitle.get_active() ? question.nameByTitle : question.nameByAddress);
    });
    Gtk::Label folderLabel(text(kSelectDirectoryId, "Select Directory:"), Gtk::ALIGN_START,
                           Gtk::ALIGN_CENTER, true);
    Gtk::ListBox list;
    list.set_name("sort-save-folders");
    Gtk::ScrolledWindow scroller;
    scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller.add(list);
    scroller.set_vexpand(true);

    // Removes and deletes the old rows, then re-adds one label per folder and selects the row
    // whose text equals selected; an empty or unknown name leaves no row selected.
    auto fill = [&](const std::string& selected) {
        for (Gtk::Widget* child : list.get_children()) {
            list.remove(*child);
            delete child;
        }
        for (const std::string& folder : folders.list(kListedFolders)) {
            auto* row = new Gtk::Label(folder, Gtk::ALIGN_START);
            list.append(*row);
            if (folder == selected)
                list.select_row(*list.get_row_at_index(list.get_children().size() - 1));
        }
        list.show_all();
    };
    auto selectedFolder = [&]() -> std::string {
        Gtk::ListBoxRow* row = list.get_selected_row();
        // Rows hold the labels added by fill, so the folder name is read back from the row's
        // child; no selection gives an empty string.
        auto* label = row ? dynamic_cast<Gtk::Label*>(row->get_child()) : nullptr;
        return label ? std::string(label->get_text()) : std::string();
    };
    fill(question.selected);

    auto askName = [&](const std::string& initial) {
        // Asks for the name in a separate input dialog; when no value comes back, the callers
        // below leave the folders untouched.
        return platform_.dialogs.input(texts.caption, str(ids::NewDirectoryPrompt), initial);
    };
    Gtk::Box buttons(Gtk::ORIENTATION_HORIZONTAL, 4);
    Gtk::Button newButton(text(kNewId, "&New..."), true);
    Gtk::Button renameButton(text(kRenameId, "&Rename..."), true);
    Gtk::Button openButton(text(kOpenId, "O&pen"), true);
    Gtk::Button dateButton(text(kSortByDateId, "Sort By &Date"), true);
    newButton.signal_clicked().connect([&] {
        guard("SortSaveDialog new", [&] {
            // The list is refilled only when folders.create accepts the name, and the folder it
            // reports is then selected.
            if (const auto entered = askName({}))
                if (const auto made = folders.create(*entered)) fill(*made);
        });
    });
    renameButton.signal_clicked().connect([&] {
        guard("SortSaveDialog rename", [&] {
            const std::string from = selectedFolder();
            // Rename needs a selected folder, and the prompt starts with its current name.
            if (from.empty()) return;
            if (const auto entered = askName(from))
                if (const auto renamed = folders.rename(from, *entered)) fill(*renamed);
        });
    });
    openButton.signal_clicked().connect([&] {
        guard("SortSaveDialog open", [&] {
            const std::string folder = selectedFolder();
            // With nothing selected, the root itself is opened; otherwise the folder name is
            // appended to root() with no separator added here.
            platform_.shell.openWithDefault(folder.empty() ? folders.root()
                                                           : folders.root() + folder);
        });
    });
    dateButton.signal_clicked().connect([&] {
        guard("SortSaveDialog date", [&] {
            // Creates a folder named from today's local year, month and day, selects it and ends
            // the dialog as OK.
            const LocalTime now = platform_.clock.localTime();
            if (const auto made =
                    folders.create(page_names::dayFolderName(now.year, now.month, now.day))) {
                fill(*made);
                // Because fill has just selected the new folder, the loop below reads it as the
                // answer.
                dialog.response(kOk);
            }
        });
    });
    buttons.pack_start(newButton, Gtk::PACK_SHRINK);
    buttons.pack_start(renameButton, Gtk::PACK_SHRINK);
    buttons.pack_start(openButton, Gtk::PACK_SHRINK);
    buttons.pack_start(dateButton, Gtk::PACK_SHRINK);
    Gtk::CheckButton showSwitch(text(kShowDialogId, "Show Auto Sort Save Dialog"), true);
    showSwitch.set_active(showDialogSwitch);
    showSwitch.signal_toggled().connect([&] { showDialogSwitch = showSwitch.get_active(); });

    area.pack_start(nameLabel, Gtk::PACK_SHRINK);
    area.pack_start(name, Gtk::PACK_SHRINK);
    area.pack_start(byTitle, Gtk::PACK_SHRINK);
    area.pack_start(folderLabel, Gtk::PACK_SHRINK);
    area.pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
    area.pack_start(buttons, Gtk::PACK_SHRINK);
    area.pack_start(showSwitch, Gtk::PACK_SHRINK);
    dialog.add_button(text(kAutoSaveId, "&Auto Save"), kAutoSave);
    dialog.add_button(text(2, "&Cancel"), kCancel);
    dialog.add_button(text(1, "&OK"), kOk);
    dialog.set_default_response(kOk);
    // Activating a row, by double-click or Enter, acts like OK.
    list.signal_row_activated().connect([&](Gtk::ListBoxRow*) { dialog.response(kOk); });
    area.show_all();

    // run() is repeated so that OK with no folder selected keeps the dialog open instead of
    // returning.
    while (true) {
        const int response = dialog.run();
        // Auto Save returns the typed name with no folder, whether or not a row is selected.
        if (response == kAutoSave)
            return SortSaveAnswer{SortSaveAnswer::Choice::AutoSave, {}, name.get_text()};
        // Cancel, closing the window or any other response gives no answer.
        if (response != kOk) return std::nullopt;
        const std::string folder = selectedFolder();
        // OK stands only with a folder chosen.
        if (!folder.empty())
            return SortSaveAnswer{SortSaveAnswer::Choice::Folder, folder, name.get_text()};
    }
}

}  // namespace velvane
