/*
 * Runs one scripted answer per showing, after recording the count and page, so a showing with no
 * answer left is still counted.
 */
#include "fake/FakeOptionsDialog.h"

#include <gtest/gtest.h>

namespace velvane {

bool FakeOptionsDialog::run(OptionsModel& model) {
    ++shown_;
    pagesShown_.push_back(model.currentPage());
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected options dialog";
        return false;
    }
    Answer next = std::move(answers_.front());
    answers_.pop_front();
    return next(model);
}

}  // namespace velvane
