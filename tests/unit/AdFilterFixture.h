#pragma once
// A main frame on the fake platform with its ad filters answering from scripted dialogs, and
// helpers to make page views in the states the filters look at.
#include <memory>
#include <string>

#include "WindowManagerFixture.h"
#include "fake/FakeFilterDialogs.h"
#include "fake/FakePageEngine.h"
#include "filters/CAdFilters.h"
#include "filters/PopupFilter.h"
#include "filters/PopupTiming.h"
#include "pagedata/CCollectors.h"
#include "windows/PageEventHooks.h"

namespace velvane {

class AdFilterFixture : public WindowManagerFixture {
  protected:
    ~AdFilterFixture() override { EXPECT_EQ(dialogs().pendingAnswers(), 0u); }

    CAdFilters& filters() {
        if (!filterDialogs_) {
            auto dialogs = std::make_unique<FakeFilterDialogs>();
            filterDialogs_ = dialogs.get();
            frame().filters().setDialogs(std::move(dialogs));
        }
        return frame().filters();
    }
    FakeFilterDialogs& dialogs() {
        filters();
        return *filterDialogs_;
    }
    PopupFilter& popup() { return filters().popup(); }

    static FakePageEngine& engineOf(CFixedHtmlView& view) {
        return static_cast<FakePageEngine&>(view.engine());
    }
    // The user pressed the left button (or Enter) in the page this long ago.
    void inputAgo(CFixedHtmlView& view, int ms) {
        view.nav.recordUserInput(PopupTiming::now(fake_.clock));
        fake_.clock.advanceMs(ms);
    }
    int filteredCount() { return frame().collectors().filteredItemCount(); }
    // What the output collector wrote to its file while its window is not there.
    std::string outputCollector() {
        return IniTestFolder::get(paths_.userFolder + "CollectorOutput.txt").value_or("");
    }

    FakeFilterDialogs* filterDialogs_ = nullptr;
};

}  // namespace velvane
