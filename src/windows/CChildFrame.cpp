#include "windows/CChildFrame.h"

namespace velvane {

CChildFrame::CChildFrame(CMainFrame& frame, std::unique_ptr<IPageEngine> engine,
                         std::int64_t createdMicros)
    : creationMicros(createdMicros),
      view_(std::make_unique<CFixedHtmlView>(frame, *this, std::move(engine))) {}

std::string CChildFrame::displayTitle() const {
    if (!fixedTitle.empty()) return fixedTitle;
    if (!title.empty()) return title;
    return view_->nav.requestedAddress;
}

}  // namespace velvane
