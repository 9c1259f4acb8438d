#pragma once
#include <gtest/gtest.h>

#include <cstdint>

namespace velvane::gui {

// Fails every test during which an event or command handler of the program failed (a failure
// the guard caught and logged): such a failure would otherwise pass unnoticed behind a test
// that only looks at the outcome.
class HandlerFailureCheck : public ::testing::EmptyTestEventListener {
  public:
    // Adds the check to the test program once.
    static void install();
    // For the running test only: a test that provokes a handler failure on purpose says so.
    static void allowForThisTest();

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

  private:
    std::uint64_t failuresAtStart_ = 0;
};

}  // namespace velvane::gui
