#pragma once
// A main frame on the fake platform with its ad filters answering from scripted dialogs, and
// helpers to make page views in the states the filters look at.
#include <functional>
#include <memory>
#include <string>

#include "WindowManagerFixture.h"
#include "fake/FakeFilterDialogs.h"
#include "fake/FakeOptionsDialog.h"
#include "fake/FakePageEngine.h"
#include "filters/CAdFilters.h"
#include "filters/ContentFilterPageModel.h"
#include "filters/PopupFilter.h"
#include "filters/PopupFilterPageModel.h"
#include "filters/PopupTiming.h"
#include "pagedata/CCollectors.h"
#include "windows/OptionsController.h"
#include "windows/PageEventHooks.h"

namespace velvane {

class AdFilterFixture : public WindowManagerFixture {
  protected:
    ~AdFilterFixture() override {
        EXPECT_EQ(dialogs().pendingAnswers(), 0u);
        if (optionsDialog_) {
            EXPECT_EQ(optionsDialog_->pendingAnswers(), 0u);
        }
    }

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
    // The next options dialog, answered on its two filter pages.
    void answerFilterPages(
        std::function<bool(PopupFilterPageModel&, ContentFilterPageModel&)> answer) {
        if (!optionsDialog_) {
            auto dialog = std::make_unique<FakeOptionsDialog>();
            optionsDialog_ = dialog.get();
            frame().options().setDialog(std::move(dialog));
        }
        optionsDialog_->answer([answer = std::move(answer)](OptionsModel& model) {
            return answer(*model.find<PopupFilterPageModel>(),
                          *model.find<ContentFilterPageModel>());
        });
    }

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
    FakeOptionsDialog* optionsDialog_ = nullptr;
};

}  // namespace velvane
