/*
 * Answers each platform dialog from a per-kind queue of scripted answers and records every
 * question in order. Every dialog method builds a DialogQuestion and passes it to ask, which pops
 * the next answer, reports missing or mismatched answers as gtest failures, and runs the whileOpen
 * hook; the method then takes its own alternative out of the answer variant. When no answer is
 * scripted, each method falls back to a result that changes nothing: Cancel or No, nullopt, or no
 * files.
 */
#include "fake/FakeDialogs.h"

#include <gtest/gtest.h>

namespace velvane {

const char* dialogKindName(DialogKind kind) {
    switch (kind) {
        case DialogKind::MessageBox:
            return "message box";
        case DialogKind::Input:
            return "input dialog";
        case DialogKind::Password:
            return "password dialog";
        case DialogKind::OpenFiles:
            return "open-file dialog";
        case DialogKind::SaveFile:
            return "save-file dialog";
        case DialogKind::Color:
            return "colour dialog";
        case DialogKind::Folder:
            return "folder dialog";
    }
    // Reached only for a value outside the listed enumerators.
    return "dialog";
}

namespace {
// The answer a careful user gives to a question nobody expected: the one that changes nothing.
int cautiousAnswer(int style) {
    // The low four bits pick the button set; any set other than the three below, such as a lone OK
    // button, gets IdOk.
    switch (style & 0xF) {
        case MessageBox::OkCancel:
        case MessageBox::YesNoCancel:
            return MessageBox::IdCancel;
        case MessageBox::YesNo:
            return MessageBox::IdNo;
        default:
            return MessageBox::IdOk;
    }
}
}  // namespace

void FakeDialogs::script(DialogKind kind, Answer answer, const std::string& expectText) {
    // operator[] creates the queue for this kind on first use; queues are consumed front first, so
    // answers of one kind are given in the order scripted.
    answers_[kind].push_back(Scripted{std::move(answer), expectText});
}

std::optional<FakeDialogs::Answer> FakeDialogs::ask(DialogQuestion question) {
    std::optional<Scripted> scripted;
    // Uses operator[] as well, so asking a kind never scripted leaves an empty queue behind;
    // pendingAnswers still counts it as zero.
    auto& queue = answers_[question.kind];
    if (!queue.empty()) {
        scripted = std::move(queue.front());
        queue.pop_front();
    } else {
        // Marked before the question is stored, so questions() and unexpectedCount see the flag.
        question.unexpected = true;
        ADD_FAILURE() << "Unexpected " << dialogKindName(question.kind)
                      << " (no scripted answer): \"" << question.text << "\" caption \""
                      << question.caption << "\"";
    }
    // The check is a plain substring search and is skipped when the script gave no expected text
    // or when no answer was left.
    if (scripted && !scripted->expectText.empty() &&
        question.text.find(scripted->expectText) == std::string::npos) {
        ADD_FAILURE() << "The " << dialogKindName(question.kind) << " asked \"" << question.text
                      << "\" where the script expected \"" << scripted->expectText << "\"";
    }
    // Recorded before the hook runs, so a hook that inspects questions() finds this question last.
    questions_.push_back(question);
    if (whileOpen_) {
        ++asking_;
        // The hook is copied before being called, so a hook that calls setWhileOpen cannot destroy
        // the function while it runs; asking_ keeps modalDialogOpen true during the call, also for
        // nested dialogs.
        const auto hook = whileOpen_;
        hook(question);
        --asking_;
    }
    // No answer means the caller applies its own cautious fallback.
    if (!scripted) return std::nullopt;
    return std::move(scripted->answer);
}

int FakeDialogs::messageBox(const std::string& text, const std::string& caption, int style) {
    DialogQuestion q;
    q.kind = DialogKind::MessageBox;
    q.text = text;
    q.caption = caption;
    q.style = style;
    const auto answer = ask(std::move(q));
    // std::get throws std::bad_variant_access if the queued answer holds another alternative;
    // answerMessageBox always queues an int.
    return answer ? std::get<int>(*answer) : cautiousAnswer(style);
}

std::optional<std::string> FakeDialogs::input(const std::string& caption, const std::string& prompt,
                                              const std::string& initial) {
    DialogQuestion q;
    q.kind = DialogKind::Input;
    q.text = prompt;
    q.caption = caption;
    q.initial = initial;
    const auto answer = ask(std::move(q));
    return answer ? std::get<std::optional<std::string>>(*answer) : std::nullopt;
}

std::optional<std::string> FakeDialogs::password(const std::string& caption,
                                                 const std::string& prompt) {
    DialogQuestion q;
    q.kind = DialogKind::Password;
    q.text = prompt;
    q.caption = caption;
    const auto answer = ask(std::move(q));
    return answer ? std::get<std::optional<std::string>>(*answer) : std::nullopt;
}

std::optional<PasswordAnswer> FakeDialogs::passwordWithRemember(const std::string& caption,
                                                                const std::string& prompt,
                                                                const std::string& rememberText,
                                                                const std::string& initial,
                                                                bool remember) {
    (void)rememberText;
    DialogQuestion q;
    q.kind = DialogKind::Password;
    q.text = prompt;
    q.caption = caption;
    q.initial = initial;
    q.remember = remember;
    // Shares the Password queue with password(), so answers are consumed in one order across both
    // methods.
    const auto answer = ask(std::move(q));
    // A scripted remember state is consumed even when the password answer is missing or cancelled;
    // without one, the box keeps the state passed in.
    if (!rememberAnswers_.empty()) {
        remember = rememberAnswers_.front();
        rememberAnswers_.pop_front();
    }
    if (!answer) return std::nullopt;
    const auto entered = std::get<std::optional<std::string>>(*answer);
    if (!entered) return std::nullopt;
    return PasswordAnswer{*entered, remember};
}

std::vector<std::string> FakeDialogs::openFiles(const std::string& caption,
                                                const std::vector<FileFilter>& filters,
                                                const std::string& initialFolder, bool multiple) {
    DialogQuestion q;
    q.kind = DialogKind::OpenFiles;
    q.caption = caption;
    q.filters = filters;
    q.initial = initialFolder;
    q.multiple = multiple;
    const auto answer = ask(std::move(q));
    if (!answer) return {};
    auto files = std::get<std::vector<std::string>>(*answer);
    // A single-choice dialog given several files fails the test but still returns the first, so
    // the code under test keeps running.
    if (!multiple && files.size() > 1) {
        ADD_FAILURE() << "The script chose " << files.size()
                      << " files in a dialog that allows one; only the first is given";
        files.resize(1);
    }
    return files;
}

std::optional<std::string> FakeDialogs::saveFile(const std::string& caption,
                                                 const std::vector<FileFilter>& filters,
                                                 const std::string& initialPath) {
    DialogQuestion q;
    q.kind = DialogKind::SaveFile;
    q.caption = caption;
    q.filters = filters;
    q.initial = initialPath;
    const auto answer = ask(std::move(q));
    return answer ? std::get<std::optional<std::string>>(*answer) : std::nullopt;
}

std::optional<int> FakeDialogs::chooseColor(int initial) {
    DialogQuestion q;
    q.kind = DialogKind::Color;
    q.initialColor = initial;
    const auto answer = ask(std::move(q));
    return answer ? std::get<std::optional<int>>(*answer) : std::nullopt;
}

std::optional<std::string> FakeDialogs::chooseFolder(const std::string& caption,
                                                     const std::string& initialFolder) {
    DialogQuestion q;
    q.kind = DialogKind::Folder;
    q.caption = caption;
    q.initial = initialFolder;
    const auto answer = ask(std::move(q));
    return answer ? std::get<std::optional<std::string>>(*answer) : std::nullopt;
}

void FakeDialogs::answerMessageBox(int answer, const std::string& expectText) {
    script(DialogKind::MessageBox, answer, expectText);
}

void FakeDialogs::answerInput(std::optional<std::string> answer, const std::string& expectText) {
    script(DialogKind::Input, std::move(answer), expectText);
}

void FakeDialogs::answerPassword(std::optional<std::string> answer, const std::string& expectText) {
    script(DialogKind::Password, std::move(answer), expectText);
}

void FakeDialogs::answerOpenFiles(std::vector<std::string> answer) {
    // Open, save, colour and folder answers take no expected text because those dialogs have no
    // message or prompt to match.
    script(DialogKind::OpenFiles, std::move(answer), {});
}

void FakeDialogs::answerSaveFile(std::optional<std::string> answer) {
    script(DialogKind::SaveFile, std::move(answer), {});
}

void FakeDialogs::answerColor(std::optional<int> answer) {
    script(DialogKind::Color, answer, {});
}

void FakeDialogs::answerFolder(std::optional<std::string> answer) {
    script(DialogKind::Folder, std::move(answer), {});
}

// Only message boxes count here; prompts of input and password dialogs are left out.
std::vector<std::string> FakeDialogs::messages() const {
    std::vector<std::string> texts;
    for (const auto& q : questions_)
        if (q.kind == DialogKind::MessageBox) texts.push_back(q.text);
    return texts;
}

std::size_t FakeDialogs::unexpectedCount() const {
    std::size_t n = 0;
    for (const auto& q : questions_) n += q.unexpected ? 1 : 0;
    return n;
}

std::size_t FakeDialogs::pendingAnswers() const {
    std::size_t n = 0;
    for (const auto& [kind, queue] : answers_) n += queue.size();
    // Remember states sit in their own queue and are added here, so a leftover answerRemember also
    // counts as unused.
    return n + rememberAnswers_.size();
}

}  // namespace velvane
