#include "pagedata/PageScriptRunner.h"

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "pagedata/PageScript.h"

namespace velvane {

// Holds a page's mark while the engine may still answer. It lives in the answer's callback, so
// the mark also ends when the engine drops the callback unanswered (a page closed meanwhile).
class PageScriptRunner::Mark {
  public:
    Mark(const std::shared_ptr<Marks>& marks, const IPageEngine* page)
        : marks_(marks), page_(page) {
        ++marks->running[page];
    }
    ~Mark() { release(); }
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;

    void release() {
        const auto marks = marks_.lock();
        marks_.reset();
        if (!marks) return;
        auto found = marks->running.find(page_);
        if (found != marks->running.end() && --found->second <= 0) marks->running.erase(found);
    }

  private:
    std::weak_ptr<Marks> marks_;
    const IPageEngine* page_;
};

PageScriptRunner::PageScriptRunner(IDialogs& dialogs, IModifierKeys& keys, Hooks hooks)
    : dialogs_(dialogs), keys_(keys), hooks_(std::move(hooks)) {}

PageScriptRunner::~PageScriptRunner() = default;

bool PageScriptRunner::refuse() {
    messageBox(dialogs_, ids::ScriptContentError, MessageBox::Ok | MessageBox::IconWarning);
    return false;
}

bool PageScriptRunner::run(const std::string& scriptText) {
    const auto script = PageScript::parse(scriptText);
    if (!script || !PageScript::runnable(script->language)) return refuse();
    if (keys_.control() && keys_.shift()) {
        std::vector<IPageEngine*> pages =
            hooks_.allPages ? hooks_.allPages() : std::vector<IPageEngine*>{};
        for (auto page = pages.rbegin(); page != pages.rend(); ++page)
            execute(script->code, script->language, *page);
        return true;
    }
    execute(script->code, script->language, hooks_.activePage ? hooks_.activePage() : nullptr);
    return true;
}

bool PageScriptRunner::runIn(const std::string& scriptText, IPageEngine* page) {
    const auto script = PageScript::parse(scriptText);
    if (!script || !PageScript::runnable(script->language)) return refuse();
    execute(script->code, script->language, page);
    return true;
}

bool PageScriptRunner::execute(const std::string& code, const std::string& language,
                               IPageEngine* page) {
    // A page that never loaded anything has no document to run in.
    if (!page || page->locationUrl().empty()) return false;
    const bool report = errorReporting_;
    if (!PageScript::runnable(language)) {
        if (report) reportFailure();
        return false;
    }
    auto mark = std::make_shared<Mark>(marks_, page);
    std::weak_ptr<Marks> alive = marks_;
    // The completion value is dropped: only whether the code ran matters, and some values (a
    // page element) have no form the engine can hand back.
    page->runPageScript(code + "\n;void 0;",
                        [this, mark, alive, report](bool ok, const std::string&) {
                            mark->release();
                            if (!ok && report && !alive.expired()) reportFailure();
                        });
    return true;
}

void PageScriptRunner::reportFailure() {
    if (hooks_.statusText) hooks_.statusText(str(ids::RunScriptError));
}

bool PageScriptRunner::runningProgramScript(const IPageEngine* page) const {
    return marks_->running.contains(page);
}

}  // namespace velvane
