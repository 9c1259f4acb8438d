/*
 * Feeds each filter dialog the next scripted function from its own queue, after copying the model
 * into a list of models as shown.
 */
#include "fake/FakeFilterDialogs.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

template <typename Answer, typename... Models>
bool answer(std::deque<Answer>& answers, const char* dialog, Models&... models) {
    // With no answer left the test fails and false is returned, which callers treat as Cancel.
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected filter dialog: " << dialog;
        return false;
    }
    Answer next = std::move(answers.front());
    answers.pop_front();
    return next(models...);
}

}  // namespace

bool FakeFilterDialogs::confirmPopupKill(PopupConfirmModel& model) {
    // Copied before the answer runs, so the record keeps the model as it was shown.
    confirmsShown_.push_back(model);
    return answer(confirms_, "popup kill confirmation", model);
}

bool FakeFilterDialogs::addToPopupFilter(AddToPopupModel& model) {
    addsShown_.push_back(model);
    return answer(adds_, "add to popup filter", model);
}

}  // namespace velvane
