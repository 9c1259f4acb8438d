/*
 * Decides when the main frame may leave the screen, and asks the active page's protect password
 * before it comes back. toggle shows a hidden or minimised frame once passwordGiven succeeds, and
 * otherwise hides it. hide and conceal blank a protected page's content; showChecked and reveal
 * undo that. concealed_ and concealedSerial_ remember the blanked page. checkedUntilMicros_ lets
 * one restore pass without asking again.
 */
#include "app/HideShowToggle.h"

#include "app/language/DialogTranslator.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "windows/CChildFrame.h"

namespace velvane {

HideShowToggle::HideShowToggle(PlatformServices& platform, std::function<CChildFrame*()> activePage,
                               std::function<bool()> monitorVisible,
                               std::function<bool(const CChildFrame*, std::uint64_t)> pageOpen)
    : platform_(platform),
      activePage_(std::move(activePage)),
      monitorVisible_(std::move(monitorVisible)),
      pageOpen_(std::move(pageOpen)) {}

bool HideShowToggle::hideAllowed() const {
    return platform_.hotKey.registered() || platform_.tray.shown() ||
           (monitorVisible_ && monitorVisible_());
}

// Dialog texts are translated when a language is enabled. The prompt comes from the control with
// kPasswordPromptId and stays empty if there is none. A cancelled dialog returns false silently; a
// wrong entry also shows a warning.
bool HideShowToggle::passwordGiven() {
    CChildFrame* page = activePage_ ? activePage_() : nullptr;
    if (!page || !page->isProtected) return true;
    TranslatableDialog texts = standard_dialogs::passwordDialog();
    if (currentLanguage().enabled()) DialogTranslator(currentLanguage()).translate(texts);
    std::string prompt;
    for (const DialogControl& control : texts.controls)
        if (control.id == standard_dialogs::kPasswordPromptId) prompt = control.text;
    const auto entered = platform_.dialogs.password(texts.caption, prompt);
    if (entered && *entered == page->protectPassword) return true;
    if (entered)
        platform_.dialogs.messageBox(str(ids::PasswordIncorrect), str(ids::AppTitle),
                                     MessageBox::Ok | MessageBox::IconWarning);
    return false;
}

void HideShowToggle::toggle() {
    IFrameView& frame = platform_.frame;
    if (!frame.visible() || frame.minimized()) {
        const bool wasHidden = !frame.visible();
        // A hidden frame goes only to minimised while the password is asked; showChecked brings it
        // to normal on success.
        if (wasHidden) frame.show(IFrameView::ShowState::Minimized);
        if (passwordGiven()) {
            showChecked();
            return;
        }
        // A wrong password puts the frame back where it was. When it cannot be hidden (no way
        // back), it stays minimised so the protected page is not shown.
        if (hideAllowed()) {
            frame.show(IFrameView::ShowState::Hidden);
        } else {
            frame.show(IFrameView::ShowState::Minimized);
        }
        return;
    }
    hide();
}

void HideShowToggle::hide() {
    // Does nothing when nothing could bring the frame back. Otherwise the content is concealed
    // first, then the frame passes through minimised to hidden.
    if (!hideAllowed()) return;
    conceal();
    IFrameView& frame = platform_.frame;
    frame.show(IFrameView::ShowState::Minimized);
    frame.show(IFrameView::ShowState::Hidden);
}

// Only a protected active page is blanked. A different page blanked earlier is revealed first, so
// at most one page is concealed at a time.
void HideShowToggle::conceal() {
    CChildFrame* page = activePage_ ? activePage_() : nullptr;
    if (!page || !page->isProtected) return;
    if (concealed_ && concealed_ != page) reveal();
    platform_.frame.setPageContentVisible(page->view().engine(), false);
    concealed_ = page;
    // The serial lets reveal check through pageOpen_ that the same page window is still open; the
    // pointer alone cannot tell.
    concealedSerial_ = page->serial;
}

void HideShowToggle::reveal() {
    // concealed_ is cleared first, so a closed page is forgotten even though its content is not
    // shown again.
    CChildFrame* page = concealed_;
    concealed_ = nullptr;
    if (!page || !pageOpen_ || !pageOpen_(page, concealedSerial_)) return;
    platform_.frame.setPageContentVisible(page->view().engine(), true);
}

void HideShowToggle::showChecked() {
    // Opens a two-second window (2,000,000 µs of monotonic time) for the restore event that
    // follows.
    checkedUntilMicros_ = platform_.clock.monotonicMicros() + 2'000'000;
    platform_.frame.show(IFrameView::ShowState::Normal);
    reveal();
    platform_.frame.bringToForeground();
}

// Within the window, the first call clears it and passes without a dialog. Example: showChecked at
// 5,000,000 µs sets the limit to 7,000,000, so a restore at 5,300,000 passes once. A later call
// asks again.
bool HideShowToggle::restoreMinimized() {
    if (platform_.clock.monotonicMicros() < checkedUntilMicros_) {
        checkedUntilMicros_ = 0;
        return true;
    }
    if (!passwordGiven()) return false;
    showChecked();
    return true;
}

}  // namespace velvane
