/*
 * Builds a page window around a view it owns, which is handed the window and its engine; the
 * displayed title falls back from fixed title to title to the requested address.
 */
#include "windows/CChildFrame.h"

namespace velvane {

CChildFrame::CChildFrame(PageServices& services, CWindowManager& windows,
                         std::unique_ptr<IPageEngine> engine, std::int64_t createdMicros)
    : creationMicros(createdMicros),
      view_(std::make_unique<CFixedHtmlView>(services, windows, *this, std::move(engine))) {}

std::string CChildFrame::displayTitle() const {
    if (!fixedTitle.empty()) return fixedTitle;
    if (!title.empty()) return title;
    return view_->nav.requestedAddress();
}

}  // namespace velvane
