/*
 * Runs Save As, print and page setup for a page view. Saving asks for a file if told to, then
 * starts an asynchronous MHTML save. A heap PendingSave carries the path and callback through
 * GLib's user-data pointer to saveFinished, which owns and frees it. Print and page setup keep
 * their own references to the last settings and page setup the user accepted. print and pageSetup
 * reuse these, and the destructor releases them.
 */
#include "gtk/WebKitDocumentCommands.h"

#include <memory>

#include "platform/Guard.h"

namespace velvane {

namespace {

// One is allocated per save and reaches saveFinished as the callback's user data.
struct PendingSave {
    std::string path;
    WebKitDocumentCommands::SaveDone done;
};

void saveFinished(GObject* source, GAsyncResult* result, gpointer data) {
    // Ownership is taken before anything else, so the record is freed even when guard catches an
    // exception.
    std::unique_ptr<PendingSave> pending(static_cast<PendingSave*>(data));
    guard("saveFinished", [&] {
        GError* error = nullptr;
        gboolean ok = webkit_web_view_save_to_file_finish(WEBKIT_WEB_VIEW(source), result, &error);
        bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        // reason stays empty when no error was reported.
        std::string reason = error ? error->message : "";
        if (error) g_error_free(error);
        // A cancelled save belongs to a page that is gone: nobody is left to tell.
        if (!cancelled && pending->done) pending->done(ok != FALSE, pending->path, reason);
    });
}

// "News/Today" becomes "News_Today"; an empty name becomes "page".
std::string cleanedFileName(std::string name) {
    for (char& c : name) {
        if (c == '/' || c == '\0') c = '_';
    }
    return name.empty() ? "page" : name;
}

}  // namespace

WebKitDocumentCommands::~WebKitDocumentCommands() {
    // Both hold references taken in print or pageSetup.
    if (printSettings_) g_object_unref(printSettings_);
    if (pageSetup_) g_object_unref(pageSetup_);
}

GtkWindow* WebKitDocumentCommands::windowOf(WebKitWebView* view) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    // When the view is not inside a window, dialogs get no parent instead of a non-window widget.
    return gtk_widget_is_toplevel(top) ? GTK_WINDOW(top) : nullptr;
}

std::string WebKitDocumentCommands::chooseSaveFile(WebKitWebView* view, const std::string& path,
                                                   const std::string& suggestedName) {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        "Save As", windowOf(view), GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel", GTK_RESPONSE_CANCEL,
        "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    GtkFileFilter* web = gtk_file_filter_new();
    gtk_file_filter_set_name(web, "Web Archive (*.mht)");
    gtk_file_filter_add_pattern(web, "*.mht");
    gtk_file_filter_add_pattern(web, "*.mhtml");
    gtk_file_chooser_add_filter(chooser, web);
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, "All Files (*.*)");
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(chooser, all);
    // A given path preselects that file. Otherwise the cleaned suggested name plus ".mht" is
    // proposed, such as "page.mht" for an empty name.
    if (!path.empty()) {
        gtk_file_chooser_set_filename(chooser, path.c_str());
    } else {
        gtk_file_chooser_set_current_name(chooser,
                                          (cleanedFileName(suggestedName) + ".mht").c_str());
    }

    std::string chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* file = gtk_file_chooser_get_filename(chooser)) {
            chosen = file;
            g_free(file);
        }
    }
    // The dialog is destroyed on every response; cancel or no filename returns an empty string.
    gtk_widget_destroy(dialog);
    return chosen;
}

bool WebKitDocumentCommands::saveAs(WebKitWebView* view, bool prompt, const std::string& path,
                                    const std::string& suggestedName, GCancellable* cancellable,
                                    SaveDone done) {
    std::string target = prompt ? chooseSaveFile(view, path, suggestedName) : path;
    // Without a target the callback is never called, so callers must use the false return.
    if (target.empty()) return false;
    GFile* file = g_file_new_for_path(target.c_str());
    webkit_web_view_save_to_file(view, file, WEBKIT_SAVE_MODE_MHTML, cancellable, &saveFinished,
                                 new PendingSave{target, std::move(done)});
    g_object_unref(file);
    return true;
}

bool WebKitDocumentCommands::print(WebKitWebView* view) {
    WebKitPrintOperation* operation = webkit_print_operation_new(view);
    if (printSettings_) webkit_print_operation_set_print_settings(operation, printSettings_);
    if (pageSetup_) webkit_print_operation_set_page_setup(operation, pageSetup_);
    WebKitPrintOperationResponse response =
        webkit_print_operation_run_dialog(operation, windowOf(view));
    if (response == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
        GtkPrintSettings* settings = webkit_print_operation_get_print_settings(operation);
        GtkPageSetup* setup = webkit_print_operation_get_page_setup(operation);
        if (settings) {
            // The new object is referenced before the old one is released, so the kept settings
            // outlive this operation.
            g_object_ref(settings);
            if (printSettings_) g_object_unref(printSettings_);
            printSettings_ = settings;
        }
        if (setup) {
            g_object_ref(setup);
            if (pageSetup_) g_object_unref(pageSetup_);
            pageSetup_ = setup;
        }
    }
    // The engine holds the operation for as long as the printing runs.
    g_object_unref(operation);
    return response == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT;
}

bool WebKitDocumentCommands::pageSetup(WebKitWebView* view) {
    // The page setup dialog is handed a settings object, so an empty one is created on first use
    // and kept for later prints.
    if (!printSettings_) printSettings_ = gtk_print_settings_new();
    GtkPageSetup* chosen =
        gtk_print_run_page_setup_dialog(windowOf(view), pageSetup_, printSettings_);
    if (!chosen) return false;
    // A cancelled dialog returns null above and leaves the kept page setup unchanged.
    if (pageSetup_) g_object_unref(pageSetup_);
    pageSetup_ = chosen;
    return true;
}

}  // namespace velvane
