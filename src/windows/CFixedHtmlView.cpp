#include "windows/CFixedHtmlView.h"

#include <algorithm>

#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

// What the engine reports for a first navigation that was refused: the window stays unshown.
constexpr const char* kCancelledFirstNavigation = "about:NavigationCanceled";

}  // namespace

CFixedHtmlView::CFixedHtmlView(CMainFrame& frame, CChildFrame& window,
                               std::unique_ptr<IPageEngine> engine)
    : frame_(frame), window_(window), engine_(std::move(engine)) {
    engine_->setEvents(this);
}

CFixedHtmlView::~CFixedHtmlView() {
    // No event may reach a view that is gone.
    engine_->setEvents(nullptr);
}

void CFixedHtmlView::navigate(const std::string& address) {
    NavigateRequest request;
    request.url = address;
    navigate(request);
}

void CFixedHtmlView::navigate(const NavigateRequest& request, bool proxyOnly) {
    (void)proxyOnly;
    url = request.url;
    nav.requestedAddress = request.url;
    nav.programNavigation = true;
    progress = 0;
    engine_->navigate(request);
}

void CFixedHtmlView::postClose() {
    nav.closing = true;
    frame_.windows().closeWindow(&window_);
}

void CFixedHtmlView::firstNavigation() {
    if (closing || frame_.windows().findTab(&window_) >= 0) return;
    frame_.windows().addTab(window_);
}

void CFixedHtmlView::onBeforeNavigate2(NavigationInfo& info) {
    if (info.topLevel && !info.cancel) firstNavigation();
}

void CFixedHtmlView::onNewWindow2(NewWindowInfo& info) {
    CChildFrame* opened = frame_.openForEngine(*this);
    if (!opened) {
        info.cancel = true;
        return;
    }
    info.adopt = &opened->view().engine();
}

void CFixedHtmlView::onNavigateComplete2(const std::string& address, bool topLevel) {
    if (!topLevel) return;
    // An engine that commits without asking first still gets its window shown.
    if (address != kCancelledFirstNavigation) firstNavigation();
    url = address;
    frame_.onPageAddressChanged(window_);
}

void CFixedHtmlView::onDocumentComplete(const std::string& address, bool topLevel) {
    if (!topLevel) return;
    url = address;
    progress = Progress::Idle;
    frame_.onPageProgress(window_);
    frame_.onDocumentComplete(window_);
}

void CFixedHtmlView::onTitleChange(const std::string& title) {
    window_.title = title;
    frame_.onPageTitleChanged(window_);
}

void CFixedHtmlView::onStatusTextChange(const std::string& text) {
    statusText = text;
    frame_.onPageStatusText(window_, text);
}

void CFixedHtmlView::onProgressChange(long value, long maximum) {
    if (maximum <= 0 || value < 0) {
        progress = Progress::Idle;
    } else {
        progress = static_cast<int>(std::min<long>(100, value * 100 / maximum));
    }
    frame_.onPageProgress(window_);
}

void CFixedHtmlView::onCommandStateChange(int command, bool enable) {
    if (command == 1) canGoForward = enable;
    if (command == 2) canGoBack = enable;
}

void CFixedHtmlView::onLoadFailed(const std::string& address, const std::string& reason) {
    progress = Progress::Idle;
    frame_.onPageProgress(window_);
    frame_.onPageStatusText(window_, reason + " " + address);
}

void CFixedHtmlView::onCloseRequested() {
    frame_.windows().closeWindow(&window_);
}

}  // namespace velvane
