#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "windows/CFixedHtmlView.h"

namespace velvane {

// A page window: one page with the states the user sets on its tab.
class CChildFrame {
  public:
    CChildFrame(CMainFrame& frame, std::unique_ptr<IPageEngine> engine, std::int64_t createdMicros);

    CFixedHtmlView& view() { return *view_; }
    const CFixedHtmlView& view() const { return *view_; }

    // The text its tab and the window title show: the fixed title when set, else the title.
    std::string displayTitle() const;

    std::string title;
    std::string fixedTitle;
    bool locked = false;
    bool isProtected = false;
    std::string protectPassword;
    bool marked = false;
    bool activateOnOpen = false;
    int openFlags = 0;
    std::int64_t creationMicros = 0;

  private:
    std::unique_ptr<CFixedHtmlView> view_;
};

}  // namespace velvane
