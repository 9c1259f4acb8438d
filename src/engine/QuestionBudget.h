#pragma once
#include <cstdint>
#include <vector>

namespace velvane {

// How many questions a page may put to the user by itself. The rule: at most kQuestions within
// kSpanMicros; once a page has used them, every further question from it is refused without
// asking until the user clicks or presses Enter in that page, which gives it a fresh allowance.
// A page that asks in a loop thus gets a few dialogs, never an endless series of them.
class QuestionBudget {
  public:
    static constexpr int kQuestions = 3;
    static constexpr std::int64_t kSpanMicros = 60'000'000;

    // Whether one more question may be asked at now (monotonic microseconds); counts it when
    // so. lastInput: the counter value of the user's last click or Enter in the page, 0 for none.
    bool take(std::int64_t now, std::uint64_t lastInput);

  private:
    std::vector<std::int64_t> asked_;  // when the questions within the span were asked
    std::uint64_t inputSeen_ = 0;
    bool spent_ = false;
};

}  // namespace velvane
