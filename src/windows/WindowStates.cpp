/*
 * Carries out the tab states of a page window: lock, password protection, mark, fixed title and
 * forbid-navigation. Lock, protect and mark put a state icon on the tab through the window manager
 * and save the covered icon in the view's savedTabIcon so it can return. Those icons change only
 * while the page is idle. Protect and the mark and title prompts translate their dialogs when a
 * language is enabled, then ask through the platform dialogs.
 */
#include "windows/WindowStates.h"

#include "app/language/DialogTranslator.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "platform/PlatformServices.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

// Idle means the view's navigation reports a negative load progress, so a loading page keeps its
// icon.
bool idle(const CChildFrame& window) {
    return window.view().nav.loadProgress() < 0;
}

bool isStateIcon(int icon) {
    return icon == TabIcon::Locked || icon == TabIcon::Protected || icon == TabIcon::Marked;
}

}  // namespace

// Translates a copy of the standard password dialog and picks the prompt and remember texts by
// control id; a missing control leaves its text empty.
WindowStates::PasswordTexts WindowStates::passwordTexts() {
    TranslatableDialog dialog = standard_dialogs::passwordDialog();
    if (currentLanguage().enabled()) DialogTranslator(currentLanguage()).translate(dialog);
    PasswordTexts texts;
    texts.caption = dialog.caption;
    for (const DialogControl& control : dialog.controls) {
        if (control.id == standard_dialogs::kPasswordPromptId) texts.prompt = control.text;
        if (control.id == standard_dialogs::kRememberPasswordId) texts.remember = control.text;
    }
    return texts;
}

WindowStates::WindowStates(CWindowManager& windows, PlatformServices& platform)
    : windows_(windows), platform_(platform) {}

void WindowStates::showStateIcon(CChildFrame& window, int icon) {
    if (!idle(window)) return;
    window.view().savedTabIcon = window.view().tabIcon;
    windows_.setTabIcon(window, icon);
}

void WindowStates::restoreSavedIcon(CChildFrame& window) {
    // Only a state icon gives way: an icon a navigation set meanwhile stays.
    if (!idle(window) || !isStateIcon(window.view().tabIcon)) return;
    windows_.setTabIcon(window, window.view().savedTabIcon);
}

// A protected window's lock state stays as it is.
void WindowStates::toggleLock(CChildFrame* window) {
    if (!window || window->isProtected) return;
    window->locked = !window->locked;
    if (window->locked) {
        showStateIcon(*window, TabIcon::Locked);
    } else {
        restoreSavedIcon(*window);
    }
}

// One prompt serves both ways: an unprotected window takes the entered password, and a protected
// one is freed only by the matching password. Cancelling changes nothing.
void WindowStates::protect(CChildFrame* window) {
    if (!window) return;
    const PasswordTexts texts = passwordTexts();
    const auto answer =
        platform_.dialogs.passwordWithRemember(texts.caption, texts.prompt, texts.remember,
                                               remember_ ? remembered_ : std::string(), remember_);
    if (!answer) return;
    if (!window->isProtected) {
        if (answer->password.empty()) return;
        window->isProtected = true;
        window->protectPassword = answer->password;
        // Raises the window manager's protected count by one; lifting protection below lowers it
        // by one.
        windows_.onProtectedChanged(+1);
        remember_ = answer->remember;
        // Kept in memory only, and only while the box stays checked.
        remembered_ = remember_ ? answer->password : std::string();
        showStateIcon(*window, TabIcon::Protected);
        return;
    }
    if (answer->password != window->protectPassword) {
        platform_.dialogs.messageBox(str(ids::PasswordIncorrect), str(ids::AppTitle),
                                     MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    window->isProtected = false;
    window->protectPassword.clear();
    windows_.onProtectedChanged(-1);
    restoreSavedIcon(*window);
}

void WindowStates::flipMark(CChildFrame& window) {
    // A navigation that replaced the mark icon took the mark with it.
    if (window.marked && window.view().tabIcon != TabIcon::Marked) window.marked = false;
    // Example: a marked window whose tab now shows another icon after a navigation first counts as
    // unmarked, so this flip marks it again.
    window.marked = !window.marked;
    if (window.marked) {
        window.view().savedTabIcon = window.view().tabIcon;
        windows_.setTabIcon(window, TabIcon::Marked);
    } else if (window.view().tabIcon == TabIcon::Marked) {
        const int saved = window.view().savedTabIcon;
        // A saved icon that is the mark itself becomes Read, so unmarking never leaves the mark
        // icon behind.
        windows_.setTabIcon(window, saved == TabIcon::Marked ? TabIcon::Read : saved);
    }
}

void WindowStates::toggleMark(CChildFrame* window) {
    if (window) flipMark(*window);
}

void WindowStates::markAlike(CChildFrame* reference) {
    if (!reference) return;
    TranslatableDialog input = standard_dialogs::inputDialog();
    if (currentLanguage().enabled()) DialogTranslator(currentLanguage()).translate(input);
    // The prompt starts filled with the reference window's requested address.
    const auto text = platform_.dialogs.input(input.caption, str(ids::InputUrlPrompt),
                                              reference->view().nav.requestedAddress());
    // An empty text would match every page.
    if (!text || text->empty()) return;
    // Each tab whose requested address contains the text flips, so already marked matches become
    // unmarked.
    for (int i = 0; i < windows_.windowCount(); ++i) {
        CChildFrame* window = windows_.tabWindow(i);
        if (window && window->view().nav.requestedAddress().find(*text) != std::string::npos)
            flipMark(*window);
    }
}

void WindowStates::askFixedTitle(CChildFrame* window) {
    if (!window) return;
    TranslatableDialog input = standard_dialogs::inputDialog();
    if (currentLanguage().enabled()) DialogTranslator(currentLanguage()).translate(input);
    const auto text =
        platform_.dialogs.input(input.caption, str(ids::InputTitlePrompt), window->title);
    if (!text) return;
    // Shift is read after the dialog closes. An empty text is stored too, and the window list then
    // treats it as no fixed title.
    if (platform_.keys.shift()) {
        for (int i = 0; i < windows_.windowCount(); ++i) {
            if (CChildFrame* each = windows_.tabWindow(i)) {
                each->fixedTitle = *text;
                windows_.onTitleChanged(*each);
            }
        }
        return;
    }
    window->fixedTitle = *text;
    windows_.onTitleChanged(*window);
}

void WindowStates::toggleForbidAutoNavigate(CChildFrame* window) {
    if (window) window->view().nav.toggleForbidNavigation();
}

}  // namespace velvane
