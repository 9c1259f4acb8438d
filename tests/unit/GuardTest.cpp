/*
 * Checks guard and guardOr. A throwing handler is caught, logged as "place: failed: message" (or
 * "unknown exception" when the thrown value is not a standard exception) and counted in
 * Log::handlerFailures. guardOr returns its fallback in place of the failed handler's answer.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "fake/FakeLogSink.h"
#include "platform/Guard.h"

namespace velvane {
namespace {

TEST(GuardTest, FailureIsLoggedWithItsPlaceAndCounted) {
    FakeLogSink log;
    const auto before = Log::handlerFailures();
    guard("onTitleChange", [] { throw std::runtime_error("no title"); });
    guard("onStatusText", [] { throw 42; });
    guard("onProgress", [] {});
    EXPECT_EQ(Log::handlerFailures(), before + 2);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"onTitleChange: failed: no title",
                                                     "onStatusText: failed: unknown exception"}));
}

TEST(GuardTest, AnswerFallsBackWhenTheHandlerFails) {
    FakeLogSink log;
    EXPECT_EQ(guardOr("enabled", false, [] { return true; }), true);
    EXPECT_EQ(guardOr("enabled", 7, []() -> int { throw std::logic_error("x"); }), 7);
    // Only the throwing handler writes a log line.
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace velvane
