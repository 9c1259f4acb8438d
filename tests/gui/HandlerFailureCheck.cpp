#include "HandlerFailureCheck.h"

#include "platform/Log.h"

namespace velvane::gui {

namespace {
bool allowed = false;
}  // namespace

void HandlerFailureCheck::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Appended last, so that its failure is in the result before the printer reports the test
    // (end events reach the listeners in reverse order).
    ::testing::UnitTest::GetInstance()->listeners().Append(new HandlerFailureCheck);
}

void HandlerFailureCheck::allowForThisTest() {
    allowed = true;
}

void HandlerFailureCheck::OnTestStart(const ::testing::TestInfo&) {
    allowed = false;
    failuresAtStart_ = Log::handlerFailures();
}

void HandlerFailureCheck::OnTestEnd(const ::testing::TestInfo&) {
    if (allowed) return;
    EXPECT_EQ(Log::handlerFailures(), failuresAtStart_)
        << "a handler failed during the test; its place and reason are in the log (run with "
           "G_MESSAGES_DEBUG=velvane)";
}

}  // namespace velvane::gui
