#include "windows/CMainFrame.h"

#include <algorithm>

#include "app/AppSettings.h"
#include "app/Language.h"
#include "app/MenuTranslator.h"
#include "app/StringIds.h"
#include "ui/CommandIds.h"
#include "ui/MenuLayouts.h"
#include "windows/CChildFrame.h"

namespace velvane {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string withoutLineBreaks(std::string text) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }),
        text.end());
    return text;
}

bool containsRefusedScheme(const std::string& url) {
    for (const char* scheme : {"javascript:", "vbscript:", "mailto:"})
        if (url.find(scheme) != std::string::npos) return true;
    return false;
}

}  // namespace

CMainFrame::CMainFrame(PlatformServices& platform, AppPaths& paths, AppSettings& settings)
    : platform_(platform), paths_(paths), settings_(settings) {
    registerCommands();
    rebuildMenus();
}

CMainFrame::~CMainFrame() {
    destroying_ = true;
    stopTimers();
    closeAllNow();
}

// ---- commands

bool CMainFrame::onCommand(int id) {
    return commands_.execute(id);
}

void CMainFrame::postCommand(int id) {
    platform_.scheduler.post([this, id] { onCommand(id); });
}

void CMainFrame::registerCommands() {
    auto hasPage = [this] { return activePage() != nullptr; };
    commands_.registerCommand(cmd::BlankPage, [this] { open(2, 0, {}, nullptr, true); });
    commands_.registerCommand(cmd::HomePage, [this] { open(1, 1, {}, nullptr, true); });
    commands_.registerCommand(cmd::Open, [this] {
        const auto files = platform_.dialogs.openFiles(
            str(ids::OpenCaption), fileFilters(str(ids::OpenFileFilter)), {}, true);
        for (const std::string& file : files) open(1, 2, file, nullptr, true);
    });
    commands_.registerCommand(
        cmd::Close, [this] { closePage(activePage()); }, hasPage);
    commands_.registerCommand(
        cmd::CloseAll,
        [this] {
            for (auto& page : pages_)
                if (!page->locked) closePage(page.get());
        },
        hasPage);
    commands_.registerCommand(
        cmd::Back, [this] { activePage()->view().engine().goBack(1); },
        [this] { return activePage() && activePage()->view().canGoBack; });
    commands_.registerCommand(
        cmd::Forward, [this] { activePage()->view().engine().goForward(1); },
        [this] { return activePage() && activePage()->view().canGoForward; });
    commands_.registerCommand(
        cmd::Stop, [this] { activePage()->view().engine().stop(); }, hasPage);
    commands_.registerCommand(
        cmd::Refresh, [this] { activePage()->view().engine().refresh(RefreshLevel::Normal); },
        hasPage);
    auto engineCommand = [this, hasPage](int id, EngineCommand command) {
        commands_.registerCommand(
            id, [this, command] { activePage()->view().engine().execWB(command, false); }, hasPage);
    };
    engineCommand(cmd::Cut, EngineCommand::Cut);
    engineCommand(cmd::Copy, EngineCommand::Copy);
    engineCommand(cmd::Paste, EngineCommand::Paste);
    engineCommand(cmd::SelectAll, EngineCommand::SelectAll);
    commands_.registerCommand(
        cmd::Print, [this] { activePage()->view().engine().execDocument(DocumentCommand::Print); },
        hasPage);
    commands_.registerCommand(
        cmd::StatusBar, [this] { view().setStatusBarVisible(!view().statusBarVisible()); }, {},
        [this] { return view().statusBarVisible(); });
    commands_.registerCommand(cmd::HideShow, [this] {
        if (onHideShow) onHideShow();
    });
    commands_.registerCommand(cmd::Exit, [this] {
        if (onExit) onExit();
    });
    commands_.registerCommand(cmd::SelectLanguage, [this] {
        if (selectLanguageHook && selectLanguageHook()) {
            rebuildMenus();
            view().rebuildMenus();
        }
    });
    commands_.registerRange(cmd::WindowListBase, cmd::WindowListCount,
                            [this](int offset) { activate(offset); });
}

void CMainFrame::rebuildMenus() {
    mainMenu_ = buildMainMenu();
    trayMenu_ = buildTrayMenu();
    tabMenu_ = buildTabMenu();
    if (currentLanguage().enabled()) {
        const MenuTranslator translator(currentLanguage());
        translator.translate(mainMenu_, menu_sections::kMain);
        translator.translate(trayMenu_, menu_sections::kTray);
        translator.translate(tabMenu_, menu_sections::kTab);
    }
}

// ---- page windows

CChildFrame* CMainFrame::open(int mode, int navigationType, const std::string& url,
                              CFixedHtmlView* sourceView, bool activateIt) {
    (void)sourceView;
    const std::string address = withoutLineBreaks(trimmed(url));
    if (!address.empty() && containsRefusedScheme(address)) return nullptr;

    CChildFrame* window = nullptr;
    if (mode < 2) {
        // An idle blank page is reused rather than opening another window.
        for (auto& page : pages_) {
            const CFixedHtmlView& view = page->view();
            if ((view.url.empty() || view.url == "about:blank") && view.progress < 0 &&
                !view.closing && !page->locked) {
                window = page.get();
                window->view().reusedBlank = true;
                break;
            }
        }
    }
    if (!window) {
        auto engine = platform_.engines.create(sourceView ? &sourceView->engine() : nullptr);
        if (!engine) return nullptr;
        auto page = std::make_unique<CChildFrame>(*this, std::move(engine),
                                                  platform_.clock.monotonicMicros());
        window = page.get();
        window->activateOnOpen = activateIt;
        pages_.push_back(std::move(page));
        view().addPage(window->view().engine());
        if (active_ < 0 || activateIt) {
            activate(static_cast<int>(pages_.size()) - 1);
        } else {
            view().refreshTabs();
        }
    } else if (activateIt) {
        activate(indexOf(window));
    }

    if (mode == 0) return window;
    if (navigationType == 1) {
        window->view().navigate(homePage());
    } else if (navigationType == 2 && !address.empty()) {
        window->view().navigate(address);
    } else {
        window->view().navigate("about:blank");
    }
    return window;
}

CChildFrame* CMainFrame::openForEngine(CFixedHtmlView& source) {
    return open(2, 0, {}, &source, true);
}

int CMainFrame::indexOf(const CChildFrame* window) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == window) return static_cast<int>(i);
    return -2;
}

CChildFrame* CMainFrame::activePage() {
    if (active_ < 0 || active_ >= pageCount()) return nullptr;
    return pages_[static_cast<std::size_t>(active_)].get();
}

void CMainFrame::activate(int index) {
    if (index < 0 || index >= pageCount()) return;
    if (CChildFrame* previous = activePage()) previous->view().active = false;
    active_ = index;
    CChildFrame& window = page(index);
    window.view().active = true;
    view().showPage(window.view().engine());
    view().refreshTabs();
    updateFrameForActive();
}

void CMainFrame::updateFrameForActive() {
    CChildFrame* window = activePage();
    if (!window) {
        view().setTitle(str(ids::AppTitle));
        view().setAddressText({});
        view().setProgress(-1);
        return;
    }
    const std::string title = window->displayTitle();
    view().setTitle(title.empty() ? str(ids::AppTitle) : title + " - " + str(ids::AppTitle));
    const std::string& url = window->view().url;
    view().setAddressText(url == "about:blank" ? std::string() : url);
    view().setProgress(window->view().progress);
}

void CMainFrame::closePage(CChildFrame* window) {
    if (!window || window->view().closing) return;
    window->view().closing = true;
    // Never destroyed from inside an engine callback: the close runs on a later pass.
    platform_.scheduler.post([this, window] { closeNow(window); });
}

void CMainFrame::closeNow(CChildFrame* window) {
    const int index = indexOf(window);
    if (index < 0) return;
    if (hooks.beforeClose) hooks.beforeClose(*window);
    view().removePage(window->view().engine());
    std::unique_ptr<CChildFrame> closing = std::move(pages_[static_cast<std::size_t>(index)]);
    pages_.erase(pages_.begin() + index);
    const bool wasActive = index == active_;
    if (active_ > index || (wasActive && active_ >= pageCount())) --active_;
    if (pages_.empty()) active_ = -1;
    closing.reset();
    if (wasActive && active_ >= 0) {
        activate(active_);
    } else {
        view().refreshTabs();
        updateFrameForActive();
    }
}

void CMainFrame::closeAllNow() {
    for (auto& page : pages_) view().removePage(page->view().engine());
    pages_.clear();
    active_ = -1;
}

bool CMainFrame::anyPageBusy() const {
    return std::any_of(pages_.begin(), pages_.end(),
                       [](const auto& page) { return page->view().engine().busy(); });
}

std::string CMainFrame::homePage() const {
    const auto stored = platform_.platformValues.getString(
        "Software\\Microsoft\\Internet Explorer\\Main", "Start Page");
    return stored && !stored->empty() ? *stored : "about:blank";
}

// ---- what the view and the pages report

void CMainFrame::onAddressGo(const std::string& text) {
    const std::string address = trimmed(text);
    if (address.empty()) return;
    CChildFrame* window = activePage();
    if (!window) {
        open(1, 2, address, nullptr, true);
        return;
    }
    window->view().navigate(address);
}

void CMainFrame::onTabSelected(int index) {
    // Activation runs after the selection change has finished drawing.
    platform_.scheduler.post([this, index] { activate(index); });
}

void CMainFrame::onPageTitleChanged(CChildFrame& window) {
    if (destroying_) return;
    view().refreshTabs();
    if (&window == activePage()) updateFrameForActive();
}

void CMainFrame::onPageStatusText(CChildFrame& window, const std::string& text) {
    if (destroying_ || &window != activePage()) return;
    view().setStatusText(text);
}

void CMainFrame::onPageProgress(CChildFrame& window) {
    if (destroying_ || &window != activePage()) return;
    view().setProgress(window.view().progress);
}

void CMainFrame::onPageAddressChanged(CChildFrame& window) {
    if (destroying_) return;
    if (&window == activePage()) updateFrameForActive();
}

void CMainFrame::onDocumentComplete(CChildFrame&) {
    if (destroying_ || !exitAfterFirstLoad_) return;
    exitAfterFirstLoad_ = false;
    // Let the page paint once before leaving.
    platform_.scheduler.setTimer({this, 1}, 50, [this] {
        platform_.scheduler.killTimer({this, 1});
        if (onExitAfterLoadHook) onExitAfterLoadHook();
    });
}

void CMainFrame::onFilesDropped(const std::vector<std::string>& files) {
    for (const std::string& file : files) open(1, 2, file, nullptr, true);
}

void CMainFrame::onMinimized() {
    if (onMinimizedHook) onMinimizedHook();
}

void CMainFrame::onRestored() {
    if (onRestoredHook) onRestoredHook();
}

void CMainFrame::onCloseBox() {
    if (onCloseBoxHook) {
        onCloseBoxHook();
    } else if (onExit) {
        onExit();
    }
}

// ---- timers

void CMainFrame::startTimers() {
    platform_.scheduler.setTimer({this, FrameTimer::Status}, FrameTimer::StatusPeriodMs, [this] {
        if (hooks.statusTick) hooks.statusTick();
    });
    platform_.scheduler.setTimer({this, FrameTimer::Gesture}, FrameTimer::GesturePeriodMs, [this] {
        if (hooks.gestureTick) hooks.gestureTick();
    });
}

void CMainFrame::stopTimers() {
    platform_.scheduler.killTimer({this, FrameTimer::Status});
    platform_.scheduler.killTimer({this, FrameTimer::Gesture});
}

}  // namespace velvane
