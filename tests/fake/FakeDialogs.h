#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Dialogs.h"

namespace velvane {

enum class DialogKind { MessageBox, Input, Password, OpenFiles, SaveFile, Color, Folder };

const char* dialogKindName(DialogKind kind);

// One question put to the user, as the fake saw it.
struct DialogQuestion {
    DialogKind kind = DialogKind::MessageBox;
    std::string text;     // message text, or the prompt of an input or password dialog
    std::string caption;  // window caption
    int style = 0;        // message boxes: MessageBox style bits
    std::string initial;  // initial text, folder or path
    std::vector<FileFilter> filters;
    bool multiple = false;
    int initialColor = 0;
    bool remember = false;    // password dialogs with a remember box: its state when shown
    bool unexpected = false;  // asked with no scripted answer left
};

// Dialogs answered from a script. Each kind of dialog has its own queue of answers, used in
// order. A question with no answer left is recorded as unexpected, fails the running test, and
// gets the cautious answer (Cancel or No, nothing chosen). An answer may name a piece of text
// the question must contain; a question without it fails the test too.
class FakeDialogs : public IDialogs {
  public:
    int messageBox(const std::string& text, const std::string& caption, int style) override;
    std::optional<std::string> input(const std::string& caption, const std::string& prompt,
                                     const std::string& initial) override;
    std::optional<std::string> password(const std::string& caption,
                                        const std::string& prompt) override;
    // Answered from the password answers; the box keeps its state unless answerRemember
    // scripted a click on it.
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
    std::optional<std::string> chooseFolder(const std::string& caption,
                                            const std::string& initialFolder) override;
    bool modalDialogOpen() const override { return modalOpen_ || asking_ > 0; }

    // Scripted answers. expectText, when given, must occur in the message text or prompt.
    void answerMessageBox(int answer, const std::string& expectText = {});
    void answerInput(std::optional<std::string> answer, const std::string& expectText = {});
    void answerPassword(std::optional<std::string> answer, const std::string& expectText = {});
    // The state the next password dialog with a remember box is left in.
    void answerRemember(bool remember) { rememberAnswers_.push_back(remember); }
    void answerOpenFiles(std::vector<std::string> answer);
    void answerSaveFile(std::optional<std::string> answer);
    void answerColor(std::optional<int> answer);
    void answerFolder(std::optional<std::string> answer);

    const std::vector<DialogQuestion>& questions() const { return questions_; }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> messages() const;
    std::size_t unexpectedCount() const;
    // Scripted answers not used yet, of every kind.
    std::size_t pendingAnswers() const;

    // Stands for a modal dialog the logic did not open itself.
    void setModalDialogOpen(bool open) { modalOpen_ = open; }
    // Runs while each dialog is "open", before it is answered: lets a test act meanwhile.
    void setWhileOpen(std::function<void(const DialogQuestion&)> hook) {
        whileOpen_ = std::move(hook);
    }

  private:
    using Answer =
        std::variant<int, std::optional<std::string>, std::vector<std::string>, std::optional<int>>;
    struct Scripted {
        Answer answer;
        std::string expectText;
    };

    void script(DialogKind kind, Answer answer, const std::string& expectText);
    // Records the question and hands back its scripted answer, if any.
    std::optional<Answer> ask(DialogQuestion question);

    std::map<DialogKind, std::deque<Scripted>> answers_;
    std::vector<DialogQuestion> questions_;
    std::function<void(const DialogQuestion&)> whileOpen_;
    std::deque<bool> rememberAnswers_;
    bool modalOpen_ = false;
    int asking_ = 0;
};

}  // namespace velvane
