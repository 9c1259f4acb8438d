/*
 * Implements the program's dialogs with GTK: message boxes, text and password prompts, file and
 * folder choosers, and a colour picker. Each builds a dialog on the stack, places it over parent_,
 * runs it through runModal, and maps GTK's response to the interface's answer. Cancel or close
 * gives nullopt or an empty list. runModal counts the dialogs it runs, so modalDialogOpen can
 * answer without a window scan. User texts pass through valid before they reach a widget.
 */
#include "gtk/GtkDialogs.h"

#include <glib.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>

#include "ui/DialogText.h"

namespace velvane {

namespace {

// Title used whenever a caption is empty.
constexpr const char* kAppTitle = "VelvaneBrowser";

// GTK's own translations of its button captions.
Glib::ustring gtkText(const char* text) {
    // Looks the caption up in GTK's own "gtk30" message domain, so stock captions such as "_OK"
    // appear in the desktop's language with GTK's mnemonics.
    return g_dgettext("gtk30", text);
}

// Labels take UTF-8 only; stray bytes become replacement characters instead of a warning.
Glib::ustring valid(const std::string& text) {
    gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    Glib::ustring result(fixed);
    g_free(fixed);
    return result;
}

void placeOver(Gtk::Window& dialog, Gtk::Window* parent) {
    dialog.set_modal(true);
    if (parent) {
        dialog.set_transient_for(*parent);
        dialog.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    } else {
        dialog.set_position(Gtk::WIN_POS_CENTER);
    }
}

Gtk::MessageType messageType(int style) {
    // The icon is in bits 4–7 of style and the buttons in bits 0–3; an unknown icon gives a dialog
    // without one.
    switch (style & 0xF0) {
        case MessageBox::IconError:
            return Gtk::MESSAGE_ERROR;
        case MessageBox::IconQuestion:
            return Gtk::MESSAGE_QUESTION;
        case MessageBox::IconWarning:
            return Gtk::MESSAGE_WARNING;
        case MessageBox::IconInformation:
            return Gtk::MESSAGE_INFO;
        default:
            return Gtk::MESSAGE_OTHER;
    }
}

// Each entry may hold several patterns joined by ';'. For " *.htm; *.html;", the result is "*.htm"
// and "*.html". Spaces are trimmed and empty pieces are dropped, and because the loop runs while
// start <= size, the piece after a final ';' is visited too.
std::vector<std::string> splitPatterns(const std::vector<std::string>& patterns) {
    std::vector<std::string> parts;
    for (const std::string& p : patterns) {
        std::size_t start = 0;
        while (start <= p.size()) {
            const std::size_t end = std::min(p.find(';', start), p.size());
            std::string part = p.substr(start, end - start);
            // For a piece of only spaces, find_first_not_of gives npos and this erase empties it.
            part.erase(0, part.find_first_not_of(' '));
            part.erase(part.find_last_not_of(' ') + 1);
            if (!part.empty()) parts.push_back(part);
            start = end + 1;
        }
    }
    return parts;
}

void addFilters(Gtk::FileChooser& chooser, const std::vector<FileFilter>& filters) {
    for (const FileFilter& filter : filters) {
        auto gtkFilter = Gtk::FileFilter::create();
        gtkFilter->set_name(valid(filter.name));
        for (const std::string& pattern : splitPatterns(filter.patterns))
            gtkFilter->add_pattern(GtkDialogs::caselessPattern(pattern));
        chooser.add_filter(gtkFilter);
    }
}

// An empty path is never treated as a folder.
bool isFolder(const std::string& path) {
    return !path.empty() && g_file_test(path.c_str(), G_FILE_TEST_IS_DIR);
}

}  // namespace

// Shared by every instance, since it is static.
int GtkDialogs::openDialogs_ = 0;

int GtkDialogs::runModal(Gtk::Dialog& dialog) {
    return runModal(dialog.gobj());
}

// gtk_dialog_run runs a nested main loop until the dialog answers; the count covers that whole
// time.
int GtkDialogs::runModal(GtkDialog* dialog) {
    ++openDialogs_;
    const int response = gtk_dialog_run(dialog);
    --openDialogs_;
    return response;
}

bool GtkDialogs::modalDialogOpen() const {
    if (openDialogs_ > 0) return true;
    // Dialogs the engine opens by itself (print, file choice) do not pass through runModal.
    GList* windows = gtk_window_list_toplevels();
    bool found = false;
    for (GList* each = windows; each && !found; each = each->next) {
        GtkWidget* window = GTK_WIDGET(each->data);
        found = gtk_widget_get_visible(window) && gtk_window_get_modal(GTK_WINDOW(window));
    }
    g_list_free(windows);
    return found;
}

// GTK patterns match letter case exactly, so each ASCII letter becomes a bracket of both cases:
// "*.Png" gives "*.[pP][nN][gG]". "*.*" becomes "*", so names without a dot match too.
std::string GtkDialogs::caselessPattern(const std::string& pattern) {
    if (pattern == "*.*") return "*";
    std::string result;
    for (char c : pattern) {
        if (g_ascii_isalpha(c)) {
            result += '[';
            result += g_ascii_tolower(c);
            result += g_ascii_toupper(c);
            result += ']';
        } else {
            result += c;
        }
    }
    return result;
}

int GtkDialogs::messageBox(const std::string& text, const std::string& caption, int style) {
    Gtk::MessageDialog dialog(valid(cutDialogText(text)), false, messageType(style),
                              Gtk::BUTTONS_NONE, true);
    dialog.set_title(caption.empty() ? Glib::ustring(kAppTitle)
                                     : valid(cutDialogText(caption, kDialogPartBytes)));
    // A long address has no spaces to wrap at: its lines break anywhere.
    for (Gtk::Widget* child : dialog.get_message_area()->get_children())
        if (auto* label = dynamic_cast<Gtk::Label*>(child))
            label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    placeOver(dialog, parent_);

    // Closing the window answers as the button that changes nothing would.
    int closeAnswer = MessageBox::IdOk;
    // For YesNo, closing the window answers IdNo. For OkCancel and YesNoCancel it answers
    // IdCancel. Every other style shows one OK button and closing answers IdOk.
    switch (style & 0xF) {
        case MessageBox::OkCancel:
            dialog.add_button(gtkText("_OK"), Gtk::RESPONSE_OK);
            dialog.add_button(gtkText("_Cancel"), Gtk::RESPONSE_CANCEL);
            dialog.set_default_response(Gtk::RESPONSE_OK);
            closeAnswer = MessageBox::IdCancel;
            break;
        case MessageBox::YesNoCancel:
            dialog.add_button(gtkText("_Yes"), Gtk::RESPONSE_YES);
            dialog.add_button(gtkText("_No"), Gtk::RESPONSE_NO);
            dialog.add_button(gtkText("_Cancel"), Gtk::RESPONSE_CANCEL);
            dialog.set_default_response(Gtk::RESPONSE_YES);
            closeAnswer = MessageBox::IdCancel;
            break;
        case MessageBox::YesNo:
            dialog.add_button(gtkText("_Yes"), Gtk::RESPONSE_YES);
            dialog.add_button(gtkText("_No"), Gtk::RESPONSE_NO);
            dialog.set_default_response(Gtk::RESPONSE_YES);
            closeAnswer = MessageBox::IdNo;
            break;
        default:
            dialog.add_button(gtkText("_OK"), Gtk::RESPONSE_OK);
            dialog.set_default_response(Gtk::RESPONSE_OK);
            break;
    }

    switch (runModal(dialog)) {
        case Gtk::RESPONSE_OK:
            return MessageBox::IdOk;
        case Gtk::RESPONSE_CANCEL:
            return MessageBox::IdCancel;
        case Gtk::RESPONSE_YES:
            return MessageBox::IdYes;
        case Gtk::RESPONSE_NO:
            return MessageBox::IdNo;
        default:
            return closeAnswer;
    }
}

// box, if given, is packed under the entry and stays owned by the caller. With secret set, the
// text is hidden and marked as a password. The text is returned only on OK.
std::optional<std::string> GtkDialogs::askText(const std::string& caption,
                                               const std::string& prompt,
                                               const std::string& initial, bool secret,
                                               Gtk::CheckButton* box) {
    Gtk::Dialog dialog(caption.empty() ? Glib::ustring(kAppTitle) : valid(caption), true);
    placeOver(dialog, parent_);
    dialog.set_resizable(false);

    Gtk::Label label(valid(prompt));
    label.set_xalign(0.0f);
    label.set_line_wrap(true);
    Gtk::Entry entry;
    entry.set_text(valid(initial));
    entry.set_activates_default(true);
    entry.set_width_chars(40);
    if (secret) {
        entry.set_visibility(false);
        entry.set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
    }
    Gtk::Box* area = dialog.get_content_area();
    area->set_spacing(6);
    area->set_border_width(10);
    area->pack_start(label, Gtk::PACK_SHRINK);
    area->pack_start(entry, Gtk::PACK_SHRINK);
    if (box) area->pack_start(*box, Gtk::PACK_SHRINK);

    dialog.add_button(gtkText("_Cancel"), Gtk::RESPONSE_CANCEL);
    dialog.add_button(gtkText("_OK"), Gtk::RESPONSE_OK);
    dialog.set_default_response(Gtk::RESPONSE_OK);
    dialog.show_all();
    entry.grab_focus();

    if (runModal(dialog) != Gtk::RESPONSE_OK) return std::nullopt;
    return std::string(entry.get_text());
}

std::optional<std::string> GtkDialogs::input(const std::string& caption, const std::string& prompt,
                                             const std::string& initial) {
    return askText(caption, prompt, initial, false);
}

std::optional<std::string> GtkDialogs::password(const std::string& caption,
                                                const std::string& prompt) {
    return askText(caption, prompt, {}, true);
}

std::optional<PasswordAnswer> GtkDialogs::passwordWithRemember(const std::string& caption,
                                                               const std::string& prompt,
                                                               const std::string& rememberText,
                                                               const std::string& initial,
                                                               bool remember) {
    // The box lives on this frame and outlives the dialog, so its state can still be read after
    // askText returns.
    Gtk::CheckButton box(valid(rememberText));
    box.set_active(remember);
    const auto entered = askText(caption, prompt, initial, true, &box);
    if (!entered) return std::nullopt;
    return PasswordAnswer{*entered, box.get_active()};
}

std::vector<std::string> GtkDialogs::openFiles(const std::string& caption,
                                               const std::vector<FileFilter>& filters,
                                               const std::string& initialFolder, bool multiple) {
    Gtk::FileChooserDialog dialog(valid(caption), Gtk::FILE_CHOOSER_ACTION_OPEN);
    placeOver(dialog, parent_);
    dialog.add_button(gtkText("_Cancel"), Gtk::RESPONSE_CANCEL);
    dialog.add_button(gtkText("_Open"), Gtk::RESPONSE_ACCEPT);
    dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
    dialog.set_select_multiple(multiple);
    dialog.set_local_only(true);
    addFilters(dialog, filters);
    if (isFolder(initialFolder)) dialog.set_current_folder(initialFolder);

    if (runModal(dialog) != Gtk::RESPONSE_ACCEPT) return {};
    std::vector<std::string> files = dialog.get_filenames();
    // With single selection only the first name is kept.
    if (!multiple && files.size() > 1) files.resize(1);
    return files;
}

std::optional<std::string> GtkDialogs::saveFile(const std::string& caption,
                                                const std::vector<FileFilter>& filters,
                                                const std::string& initialPath) {
    Gtk::FileChooserDialog dialog(valid(caption), Gtk::FILE_CHOOSER_ACTION_SAVE);
    placeOver(dialog, parent_);
    dialog.add_button(gtkText("_Cancel"), Gtk::RESPONSE_CANCEL);
    dialog.add_button(gtkText("_Save"), Gtk::RESPONSE_ACCEPT);
    dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
    // GTK asks before an existing file is replaced.
    dialog.set_do_overwrite_confirmation(true);
    dialog.set_local_only(true);
    addFilters(dialog, filters);
    // A folder path just opens that folder. A file path such as "/tmp/page.html" opens "/tmp" when
    // it exists and suggests "page.html" as the name, even when the folder does not exist.
    if (!initialPath.empty()) {
        if (isFolder(initialPath)) {
            dialog.set_current_folder(initialPath);
        } else {
            gchar* folder = g_path_get_dirname(initialPath.c_str());
            gchar* name = g_path_get_basename(initialPath.c_str());
            if (isFolder(folder)) dialog.set_current_folder(folder);
            dialog.set_current_name(valid(name));
            g_free(folder);
            g_free(name);
        }
    }

    if (runModal(dialog) != Gtk::RESPONSE_ACCEPT) return std::nullopt;
    const std::string file = dialog.get_filename();
    if (file.empty()) return std::nullopt;
    return file;
}

std::optional<int> GtkDialogs::chooseColor(int initial) {
    Gtk::ColorChooserDialog dialog("Color");
    placeOver(dialog, parent_);
    dialog.set_use_alpha(false);
    Gdk::RGBA colour;
    // The colour integer holds red in the low byte, green in bits 8–15 and blue in bits 16–23, so
    // 0x0000FF is pure red; alpha is always 1.
    colour.set_rgba((initial & 0xFF) / 255.0, ((initial >> 8) & 0xFF) / 255.0,
                    ((initial >> 16) & 0xFF) / 255.0, 1.0);
    dialog.set_rgba(colour);

    if (runModal(dialog) != Gtk::RESPONSE_OK) return std::nullopt;
    const Gdk::RGBA chosen = dialog.get_rgba();
    auto byte = [](double part) {
        // Each channel is clamped to 0–1 and rounded: 0.5 gives 127.5, which rounds to 128.
        return static_cast<int>(std::lround(std::clamp(part, 0.0, 1.0) * 255.0));
    };
    return byte(chosen.get_red()) | (byte(chosen.get_green()) << 8) |
           (byte(chosen.get_blue()) << 16);
}

std::optional<std::string> GtkDialogs::chooseFolder(const std::string& caption,
                                                    const std::string& initialFolder) {
    Gtk::FileChooserDialog dialog(valid(caption), Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER);
    placeOver(dialog, parent_);
    dialog.add_button(gtkText("_Cancel"), Gtk::RESPONSE_CANCEL);
    dialog.add_button(gtkText("_Select"), Gtk::RESPONSE_ACCEPT);
    dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
    dialog.set_local_only(true);
    if (isFolder(initialFolder)) dialog.set_current_folder(initialFolder);

    if (runModal(dialog) != Gtk::RESPONSE_ACCEPT) return std::nullopt;
    std::string folder = dialog.get_filename();
    // Trailing slashes are removed next, but a lone "/" for the root is kept.
    if (folder.empty()) return std::nullopt;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace velvane
