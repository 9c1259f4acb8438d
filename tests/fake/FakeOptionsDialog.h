#pragma once
#include <deque>
#include <functional>

#include "ui/options/OptionsModel.h"

namespace velvane {

// The options dialog answered from a script: each answer changes the model as a user would and
// returns true for OK. A dialog with no answer left fails the running test and is cancelled.
class FakeOptionsDialog : public IOptionsDialog {
  public:
    using Answer = std::function<bool(OptionsModel&)>;

    bool run(OptionsModel& model) override;

    void answer(Answer next) { answers_.push_back(std::move(next)); }
    int shown() const { return shown_; }
    // The page on show each time the dialog came up.
    const std::deque<int>& pagesShown() const { return pagesShown_; }
    std::size_t pendingAnswers() const { return answers_.size(); }

  private:
    std::deque<Answer> answers_;
    std::deque<int> pagesShown_;
    int shown_ = 0;
};

}  // namespace velvane
