/*
 * Applies window and page-area commands to the public state of FakeFrameView so tests can read it
 * back. Window show states update the visible, minimised and maximised flags, while page commands
 * keep the rule that all pages share one maximised state.
 */
#include "fake/FakeFrameView.h"

#include <algorithm>

namespace velvane {

void FakeFrameView::show(ShowState state) {
    shows.push_back(state);
    switch (state) {
        case ShowState::Hidden:
            // Hiding leaves the minimised and maximised flags as they were, so a later show can
            // return to them.
            isVisible = false;
            break;
        case ShowState::Maximized:
            isVisible = true;
            isMinimized = false;
            isMaximized = true;
            break;
        case ShowState::Minimized:
            // isMaximized is left alone, so a window minimised from maximised still reports
            // maximized(); Normal keeps it too, while Restored clears it.
            isVisible = true;
            isMinimized = true;
            break;
        case ShowState::Restored:
            isVisible = true;
            isMinimized = false;
            isMaximized = false;
            break;
        case ShowState::Normal:
            isVisible = true;
            isMinimized = false;
            break;
    }
}

void FakeFrameView::addPage(IPageEngine& engine) {
    pages.push_back(&engine);
    // A new page takes the shared state of the page area: maximised while pagesMaximized holds,
    // restored otherwise.
    pageStates[&engine] = pagesMaximized ? PageState::Maximized : PageState::Restored;
}

void FakeFrameView::removePage(IPageEngine& engine) {
    pages.erase(std::remove(pages.begin(), pages.end(), &engine), pages.end());
    pageStates.erase(&engine);
    captions.erase(&engine);
    hiddenContent.erase(&engine);
    // Pointers to the removed page are cleared so no field keeps referring to it.
    if (shownPage == &engine) shownPage = nullptr;
    if (focusedPage == &engine) focusedPage = nullptr;
}

void FakeFrameView::setPageState(IPageEngine& engine, PageState state) {
    // Any state other than Maximized turns shared maximising off; for example, with three
    // maximised pages, minimising one restores the other two and leaves it minimised.
    pagesMaximized = state == PageState::Maximized;
    for (auto& [page, pageState] : pageStates) {
        if (pagesMaximized) {
            pageState = PageState::Maximized;
        } else if (pageState == PageState::Maximized) {
            pageState = PageState::Restored;
        }
    }
    // Set after the loop so the loop cannot overwrite the state asked for.
    pageStates[&engine] = state;
}

void FakeFrameView::arrangePages(PageArrangement arrangement) {
    arrangements.push_back(arrangement);
    pagesMaximized = false;
    for (auto& [page, pageState] : pageStates)
        if (pageState == PageState::Maximized) pageState = PageState::Restored;
}

void FakeFrameView::setPageContentVisible(IPageEngine& engine, bool visible) {
    if (visible) {
        hiddenContent.erase(&engine);
    } else {
        hiddenContent.insert(&engine);
        // Each hiding is logged again, even when the page was already hidden.
        contentHidings.push_back(&engine);
    }
}

}  // namespace velvane
