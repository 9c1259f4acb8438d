#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

typedef struct _GtkDialog GtkDialog;

namespace Gtk {
class CheckButton;
class Dialog;
class Window;
}  // namespace Gtk

namespace velvane {

// Modal dialogs over the main window: message boxes with the stored styles and answers, text and
// password questions, file, folder and colour choosers. Each call runs its dialog to the end.
class GtkDialogs : public IDialogs {
  public:
    // The window the dialogs stay in front of; nullptr leaves them on their own.
    void setParent(Gtk::Window* parent) { parent_ = parent; }

    int messageBox(const std::string& text, const std::string& caption, int style) override;
    std::optional<std::string> input(const std::string& caption, const std::string& prompt,
                                     const std::string& initial) override;
    std::optional<std::string> password(const std::string& caption,
                                        const std::string& prompt) override;
    std::optional<PasswordAnswer> passwordWithRemember(const std::string& caption,
                                                       const std::string& prompt,
                                                       const std::string& rememberText,
                                                       const std::string& initial,
                                                       bool remember) override;
    std::vector<std::string> openFiles(const std::string& caption,
                                       const std::vector<FileFilter>& filters,
                                       const std::string& initialFolder, bool multiple) override;
    std::optional<std::string> saveFile(const std::string& caption,
                                        const std::vector<FileFilter>& filters,
                                        const std::string& initialPath) override;
    std::optional<int> chooseColor(int initial) override;
    // The folder without a trailing "/" (except the root itself).
    std::optional<std::string> chooseFolder(const std::string& caption,
                                            const std::string& initialFolder) override;
    // True while a dialog runs through runModal, or any other modal window of the program is up.
    bool modalDialogOpen() const override;

    // Runs a dialog modally and returns its response: the one place every dialog of the program
    // runs through, so that a hand-off from a second start sees it.
    static int runModal(Gtk::Dialog& dialog);
    static int runModal(GtkDialog* dialog);

    // A file-name pattern that matches without regard to case, as the patterns of a file filter
    // did where they come from: "*.htm" → "*.[hH][tT][mM]", and "*.*" matches every file.
    static std::string caselessPattern(const std::string& pattern);

  private:
    std::optional<std::string> askText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial, bool secret,
                                       Gtk::CheckButton* box = nullptr);

    Gtk::Window* parent_ = nullptr;
    static int openDialogs_;
};

}  // namespace velvane
