#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "filters/AddToPopupModel.h"
#include "filters/FilterDialogs.h"
#include "filters/PopupConfirmModel.h"

namespace velvane {

// The filter dialogs answered from a script. Each answer may change the model as a user would
// and returns true for OK. A dialog with no answer left fails the running test and is
// cancelled.
class FakeFilterDialogs : public IFilterDialogs {
  public:
    using ConfirmAnswer = std::function<bool(PopupConfirmModel&)>;
    using AddAnswer = std::function<bool(AddToPopupModel&)>;

    bool confirmPopupKill(PopupConfirmModel& model) override;
    bool addToPopupFilter(AddToPopupModel& model) override;

    void answerConfirm(ConfirmAnswer answer) { confirms_.push_back(std::move(answer)); }
    void answerAddToPopup(AddAnswer answer) { adds_.push_back(std::move(answer)); }

    // The models as the dialogs were shown (before the answer changed them).
    const std::vector<PopupConfirmModel>& confirmsShown() const { return confirmsShown_; }
    const std::vector<AddToPopupModel>& addsShown() const { return addsShown_; }
    std::size_t pendingAnswers() const { return confirms_.size() + adds_.size(); }

  private:
    std::deque<ConfirmAnswer> confirms_;
    std::deque<AddAnswer> adds_;
    std::vector<PopupConfirmModel> confirmsShown_;
    std::vector<AddToPopupModel> addsShown_;
};

}  // namespace velvane
