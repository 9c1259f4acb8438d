#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/PageEngine.h"

namespace velvane {

// Runs script texts in pages: the collectors' scripts, page zoom, plug-ins and the flying-ad
// filter all go through it. The engine answers later, so a failure is reported when it does.
class PageScriptRunner {
  public:
    struct Hooks {
        std::function<IPageEngine*()> activePage;
        // Every page in tab order.
        std::function<std::vector<IPageEngine*>()> allPages;
        std::function<void(const std::string&)> statusText;
    };

    PageScriptRunner(IDialogs& dialogs, IModifierKeys& keys, Hooks hooks);
    ~PageScriptRunner();
    PageScriptRunner(const PageScriptRunner&) = delete;
    PageScriptRunner& operator=(const PageScriptRunner&) = delete;

    // Parses the text and runs it in the active page, or in every page (the last tab first) while
    // Ctrl and Shift are both held. A text that cannot be parsed, or whose language the engine
    // cannot run, gives "Script content error !" and runs nothing; the result is then false.
    bool run(const std::string& scriptText);
    // The same for one page only.
    bool runIn(const std::string& scriptText, IPageEngine* page);
    // Runs parsed code in a page that has a document; false when it could not be started.
    bool execute(const std::string& code, const std::string& language, IPageEngine* page);

    // On by default. A failure of a script started while it is on shows "Run script  error !"
    // in the status bar; internal callers switch it off around their own scripts.
    void setErrorReporting(bool on) { errorReporting_ = on; }
    bool errorReporting() const { return errorReporting_; }

    // Whether a script of the program is running in the page: new windows it opens are the
    // program's, and its errors are not the page's.
    bool runningProgramScript(const IPageEngine* page) const;

  private:
    struct Marks {
        std::unordered_map<const IPageEngine*, int> running;
    };
    class Mark;

    bool refuse();
    void reportFailure();

    IDialogs& dialogs_;
    IModifierKeys& keys_;
    Hooks hooks_;
    bool errorReporting_ = true;
    std::shared_ptr<Marks> marks_ = std::make_shared<Marks>();
};

}  // namespace velvane
