#pragma once
#include <optional>
#include <string>
#include <vector>

namespace velvane {

// Message box styles and answers keep the values the rest of the system was written against.
namespace MessageBox {
inline constexpr int Ok = 0x0;
inline constexpr int OkCancel = 0x1;
inline constexpr int YesNoCancel = 0x3;
inline constexpr int YesNo = 0x4;
inline constexpr int IconError = 0x10;
inline constexpr int IconQuestion = 0x20;
inline constexpr int IconWarning = 0x30;
inline constexpr int IconInformation = 0x40;

inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;
}  // namespace MessageBox

// What the password dialog with its "Remember the Password" box hands back.
struct PasswordAnswer {
    std::string password;
    bool remember = false;
};

struct FileFilter {
    std::string name;                   // "Web pages"
    std::vector<std::string> patterns;  // "*.htm", "*.html"
};

// Modal dialogs. Each call returns when the user has answered.
class IDialogs {
  public:
    virtual ~IDialogs() = default;
    // Returns one of the MessageBox::Id* answers.
    virtual int messageBox(const std::string& text, const std::string& caption, int style) = 0;
    virtual std::optional<std::string> input(const std::string& caption, const std::string& prompt,
                                             const std::string& initial) = 0;
    virtual std::optional<std::string> password(const std::string& caption,
                                                const std::string& prompt) = 0;
    // The password dialog with its remember box: the field starts with initial and the box with
    // remember. A view without the box asks the plain password question and keeps remember.
    virtual std::optional<PasswordAnswer> passwordWithRemember(const std::string& caption,
                                                               const std::string& prompt,
                                                               const std::string& rememberText,
                                                               const std::string& initial,
                                                               bool remember) {
        (void)rememberText;
        (void)initial;
        auto entered = password(caption, prompt);
        if (!entered) return std::nullopt;
        return PasswordAnswer{*entered, remember};
    }
    virtual std::vector<std::string> openFiles(const std::string& caption,
                                               const std::vector<FileFilter>& filters,
                                               const std::string& initialFolder, bool multiple) = 0;
    virtual std::optional<std::string> saveFile(const std::string& caption,
                                                const std::vector<FileFilter>& filters,
                                                const std::string& initialPath) = 0;
    // Colour as the stored form: red in the low byte, then green, then blue.
    virtual std::optional<int> chooseColor(int initial) = 0;
    virtual std::optional<std::string> chooseFolder(const std::string& caption,
                                                    const std::string& initialFolder) = 0;
    // True while any modal dialog of ours is open.
    virtual bool modalDialogOpen() const = 0;
};

}  // namespace velvane
