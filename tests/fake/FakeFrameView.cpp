#include "fake/FakeFrameView.h"

#include <algorithm>

namespace velvane {

void FakeFrameView::show(ShowState state) {
    shows.push_back(state);
    switch (state) {
        case ShowState::Hidden:
            isVisible = false;
            break;
        case ShowState::Maximized:
            isVisible = true;
            isMinimized = false;
            isMaximized = true;
            break;
        case ShowState::Minimized:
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

void FakeFrameView::removePage(IPageEngine& engine) {
    pages.erase(std::remove(pages.begin(), pages.end(), &engine), pages.end());
    if (shownPage == &engine) shownPage = nullptr;
}

}  // namespace velvane
