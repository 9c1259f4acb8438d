#include <gtest/gtest.h>

#include "engine/QuestionBudget.h"

namespace velvane {
namespace {

constexpr std::int64_t kSecond = 1'000'000;

TEST(QuestionBudgetTest, AFewQuestionsThenNoneUntilTheUserActsInThePage) {
    QuestionBudget budget;
    const std::uint64_t click = 5 * kSecond;
    // Three questions in a row, after a click that came before them.
    for (int i = 0; i < QuestionBudget::kQuestions; ++i)
        EXPECT_TRUE(budget.take(10 * kSecond + i, click)) << i;
    EXPECT_FALSE(budget.take(11 * kSecond, click));
    // Time alone gives nothing back, and neither does an input that was forgotten (0) or is
    // the same as before.
    EXPECT_FALSE(budget.take(10 * QuestionBudget::kSpanMicros, click));
    EXPECT_FALSE(budget.take(10 * QuestionBudget::kSpanMicros + 1, 0));
    // A new click in the page: a fresh allowance, and the same limit again.
    const std::int64_t later = 20 * QuestionBudget::kSpanMicros;
    for (int i = 0; i < QuestionBudget::kQuestions; ++i)
        EXPECT_TRUE(budget.take(later + i, later - kSecond)) << i;
    EXPECT_FALSE(budget.take(later + kSecond, later - kSecond));
}

TEST(QuestionBudgetTest, QuestionsSpreadWiderThanTheSpanAreAllAsked) {
    QuestionBudget budget;
    const std::int64_t step = QuestionBudget::kSpanMicros / (QuestionBudget::kQuestions - 1);
    std::int64_t last = 0;
    for (int i = 0; i < 3 * QuestionBudget::kQuestions; ++i) {
        last = kSecond + i * step;
        EXPECT_TRUE(budget.take(last, 0)) << i;
    }
    // Quickly after the last, the span fills up: the one after that is refused.
    EXPECT_TRUE(budget.take(last + 1, 0));
    EXPECT_FALSE(budget.take(last + 2, 0));
}

}  // namespace
}  // namespace velvane
