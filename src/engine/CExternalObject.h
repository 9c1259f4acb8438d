#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/ExternalCall.h"
#include "platform/Dialogs.h"

namespace velvane {

// The program's side of window.external: the calls the page's extension reports (addFavorite,
// addProxy, vbExec; vbIsAdContent is answered in the web process). Every call is judged by the
// address of the frame it came from, as the web process reports it, and by the address this
// process records for the calling page.
class CExternalObject {
  public:
    // What other features fill in; an empty hook makes its call do nothing.
    struct Hooks {
        // The add-favorite dialog for an address and a title (the title may be empty).
        std::function<void(const std::string& address, const std::string& title)> addFavorite;
        // Adds a proxy to list 1 (proxies) or 2 (web proxies) unless it is there already; true
        // when it was added.
        std::function<bool(const std::string& address, const std::string& name, int speed,
                           int list)>
            addProxy;
        // The proxy list changed: mark it for writing and request a settings save.
        std::function<void()> proxiesChanged;
        // Carries out a main-frame command.
        std::function<void(int id)> runCommand;
        // The command's menu text as the menus show it, without "&" marks and shortcut.
        std::function<std::string(int id)> menuText;
    };

    CExternalObject(IDialogs& dialogs, std::string programFolder, Hooks hooks = {});

    Hooks& hooks() { return hooks_; }

    // Whether the calling page may put one more question to the user (see QuestionBudget);
    // asked just before each question, an empty one allows all.
    using MayAsk = std::function<bool()>;

    // A call from a page. Failures inside are swallowed: the page never hears of them. A call
    // that comes while an earlier one waits for the user's answer is dropped, so that a page
    // calling in a loop gets one dialog, not one after another; a question mayAsk refuses is
    // not asked and the call does nothing.
    void onCall(const ExternalCall& call, const MayAsk& mayAsk = {});

    // True when the frame address is a file: address of a file inside the program folder,
    // judged on the real paths (escapes decoded, "..", and symbolic links resolved).
    static bool isProgramFolderPage(std::string_view frameAddress,
                                    const std::string& programFolder);
    // The cleaning commands that vbExec asks about first.
    static bool isCleaningCommand(int id);

  private:
    void addFavorite(const ExternalCall& call);
    void addProxy(const ExternalCall& call);
    void vbExec(const ExternalCall& call);
    bool fromProgramFolder(const ExternalCall& call) const;
    bool mayAsk() const;
    bool askYesNo(const std::string& text);

    IDialogs& dialogs_;
    std::string programFolder_;
    Hooks hooks_;
    bool answering_ = false;
    const MayAsk* mayAsk_ = nullptr;  // of the call being handled
};

}  // namespace velvane
