/*
 * Checks CommandTable, which maps command ids to handlers. Entries are single ids or ranges whose
 * handlers get the offset from the range base. Optional enabled and checked callbacks decide
 * whether execute runs a command and what isChecked reports. Unregistered ids count as enabled and
 * unchecked, and where entries overlap a single id wins over ranges and a later range over an
 * earlier one. Exceptions from handlers and state callbacks are caught, and a handler may change
 * the table while it runs.
 */
#include "ui/CommandTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

namespace velvane {
namespace {

TEST(CommandTableTest, DispatchesRegisteredCommandsOnly) {
    CommandTable table;
    int runs = 0;
    table.registerCommand(32772, [&] { ++runs; });
    // execute returns true only when a handler ran; an unknown id gives false.
    EXPECT_TRUE(table.execute(32772));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(table.execute(32773));
    EXPECT_FALSE(table.isRegistered(32773));

    // A second registration replaces the first.
    table.registerCommand(32772, [&] { runs += 10; });
    table.execute(32772);
    EXPECT_EQ(runs, 11);

    table.unregisterCommand(32772);
    EXPECT_FALSE(table.execute(32772));
    EXPECT_EQ(runs, 11);
}

TEST(CommandTableTest, EnabledAndCheckedStates) {
    CommandTable table;
    bool enabled = false;
    bool checked = true;
    int runs = 0;
    table.registerCommand(
        33004, [&] { ++runs; }, [&] { return enabled; }, [&] { return checked; });
    table.registerCommand(33005, [] {});

    EXPECT_FALSE(table.isEnabled(33004));
    // The enabled callback is asked on each execute, so changing the bound flag later takes effect
    // at once.
    EXPECT_FALSE(table.execute(33004)) << "a disabled command does not run";
    EXPECT_EQ(runs, 0);
    enabled = true;
    EXPECT_TRUE(table.execute(33004));
    EXPECT_EQ(runs, 1);

    // Having a checked callback is reported separately from its current answer.
    EXPECT_TRUE(table.hasCheckState(33004));
    EXPECT_TRUE(table.isChecked(33004));
    checked = false;
    EXPECT_FALSE(table.isChecked(33004));

    // Without states: enabled and unchecked, also for ids nobody registered.
    EXPECT_TRUE(table.isEnabled(33005));
    EXPECT_FALSE(table.isChecked(33005));
    EXPECT_FALSE(table.hasCheckState(33005));
    EXPECT_TRUE(table.isEnabled(40000));
    EXPECT_FALSE(table.isChecked(40000));
}

TEST(CommandTableTest, RangesPassTheOffset) {
    CommandTable table;
    std::vector<int> offsets;
    // The range covers ids 3072 through 3583, and each callback gets id minus 3072 as its offset.
    table.registerRange(
        3072, 512, [&](int offset) { offsets.push_back(offset); },
        [](int offset) { return offset != 7; }, [](int offset) { return offset == 2; });

    EXPECT_TRUE(table.execute(3072));
    EXPECT_TRUE(table.execute(3072 + 511));
    EXPECT_FALSE(table.execute(3072 + 512));
    EXPECT_FALSE(table.execute(3071));
    EXPECT_FALSE(table.execute(3072 + 7)) << "disabled offset";
    EXPECT_EQ(offsets, (std::vector<int>{0, 511}));

    // 3074 is offset 2, the only checked offset; 3075 is unchecked but still has a check state.
    EXPECT_TRUE(table.isChecked(3074));
    EXPECT_FALSE(table.isChecked(3075));
    EXPECT_TRUE(table.hasCheckState(3075));
    EXPECT_FALSE(table.isEnabled(3079));
    EXPECT_TRUE(table.isRegistered(3100));

    table.unregisterRange(3072);
    EXPECT_FALSE(table.execute(3072));
}

TEST(CommandTableTest, SingleIdsWinOverRangesAndLaterRangesOverEarlier) {
    CommandTable table;
    std::vector<int> calls;
    table.registerRange(24576, 256, [&](int offset) { calls.push_back(offset); });
    // This range covers 24600 through 24609 and was registered after the first one, so it wins
    // there.
    table.registerRange(24600, 10, [&](int offset) { calls.push_back(1000 + offset); });
    table.registerCommand(24580, [&] { calls.push_back(-1); });
    table.registerRange(26112, 0, [&](int) { calls.push_back(-2); });  // empty: ignored

    table.execute(24577);
    table.execute(24580);
    table.execute(24603);
    table.execute(24620);
    EXPECT_FALSE(table.execute(26112));
    // 24577 gives offset 1; 24580 goes to its single handler; 24603 gives 1000 + 3; 24620 is past
    // the second range and gives offset 44 in the first.
    EXPECT_EQ(calls, (std::vector<int>{1, -1, 1003, 44}));
}

TEST(CommandTableTest, RangeAtTheEndOfTheIntsDoesNotOverflow) {
    CommandTable table;
    int offset = -1;
    // The nominal end, INT_MAX - 1 + 100, is not representable, so the range must end at INT_MAX
    // without the sum wrapping around.
    table.registerRange(INT_MAX - 1, 100, [&](int o) { offset = o; });
    EXPECT_TRUE(table.execute(INT_MAX));
    EXPECT_EQ(offset, 1);
    // A wrapped end would have reached the negative ids; INT_MIN must stay unmatched.
    EXPECT_FALSE(table.execute(INT_MIN));
}

TEST(CommandTableTest, FailuresEndTheCommandQuietly) {
    CommandTable table;
    table.registerCommand(1, [] { throw std::runtime_error("engine gone"); });
    table.registerCommand(2, [] { throw 42; });
    table.registerRange(100, 5, [](int) { throw std::logic_error("bad"); });
    int runs = 0;
    table.registerCommand(
        3, [&] { ++runs; }, []() -> bool { throw std::runtime_error("state"); },
        []() -> bool { throw std::runtime_error("state"); });

    // A thrown exception of any type, standard or not, is caught and execute still reports true
    // because the handler ran.
    EXPECT_TRUE(table.execute(1));
    EXPECT_TRUE(table.execute(2));
    EXPECT_TRUE(table.execute(102));
    // A state that cannot answer: disabled and unchecked, and the command does not run.
    EXPECT_FALSE(table.isEnabled(3));
    EXPECT_FALSE(table.isChecked(3));
    // Failing enabled and checked callbacks count as false, so execute refuses the command.
    EXPECT_FALSE(table.execute(3));
    EXPECT_EQ(runs, 0);
}

TEST(CommandTableTest, HandlerMayChangeTheTableWhileItRuns) {
    CommandTable table;
    std::vector<int> calls;
    table.registerCommand(10, [&] {
        table.unregisterCommand(10);  // destroys its own registration
        // Registering many ids while the handler runs may move the table's storage, and the
        // running handler must still finish.
        for (int id = 11; id < 200; ++id) table.registerCommand(id, [] {});
        calls.push_back(10);
    });
    table.registerRange(500, 10, [&](int offset) {
        table.unregisterRange(500);
        table.registerRange(400, 1, [](int) {});
        calls.push_back(500 + offset);
    });
    EXPECT_TRUE(table.execute(10));
    EXPECT_TRUE(table.execute(503));
    // Both handlers ran to the end after removing their own entries.
    EXPECT_EQ(calls, (std::vector<int>{10, 503}));
    EXPECT_FALSE(table.isRegistered(10));
    EXPECT_FALSE(table.isRegistered(503));
}

}  // namespace
}  // namespace velvane
