// The typed-address list and its store.
#include <gtest/gtest.h>

#include "AddressTestFixture.h"
#include "app/settings/IniPlatformValues.h"
#include "navigation/TypedAddressList.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

const std::string kKey = TypedAddressList::kKeyPath;

std::string url(int i) {
    return "http://site" + std::to_string(i) + ".test/";
}

// Thirty adds keep the newest first: url1 holds site30 and url24 holds site7 (30 - 23); the
// leftover url30 is gone, and a reload gives 24 entries.
TEST(AddressTypedListTest, OnlyTheNewest24AreStored) {
    FakePlatformValues store;
    store.setString(kKey, "url30", "left over");
    TypedAddressList list;
    for (int i = 1; i <= 30; ++i) list.addTyped(url(i));
    list.save(store);
    EXPECT_EQ(store.valueNames(kKey).size(), 24u);
    EXPECT_EQ(store.getString(kKey, "url1"), url(30));
    EXPECT_EQ(store.getString(kKey, "url24"), url(7));
    EXPECT_EQ(store.getString(kKey, "url25"), std::nullopt);

    TypedAddressList reread;
    reread.load(store);
    EXPECT_EQ(reread.entries().size(), 24u);
    EXPECT_EQ(reread.entries().front(), url(30));
}

// Reading skips the empty url2 but stops at the missing url4, so url5 is never read.
TEST(AddressTypedListTest, LoadingSkipsEmptyValuesAndStopsAtAGap) {
    FakePlatformValues store;
    store.setString(kKey, "url1", "a");
    store.setString(kKey, "url2", "");
    store.setString(kKey, "url3", "c");
    store.setString(kKey, "url5", "after the gap");
    EXPECT_EQ(TypedAddressList::readStore(store), (std::vector<std::string>{"a", "c"}));
}

// Cleaning an ini-backed store removes every urlN value as well as the entries.
TEST(AddressTypedListTest, CleaningEndsOnAStoreThatForgivesMissingValues) {
    IniTestFolder folder;
    IniPlatformValues store(folder.file("Platform.ini"));
    for (int i = 1; i <= 3; ++i) store.setString(kKey, "url" + std::to_string(i), url(i));
    TypedAddressList list;
    list.load(store);
    list.clean(store);
    EXPECT_TRUE(list.entries().empty());
    EXPECT_TRUE(store.valueNames(kKey).empty());
}

// On a read-only store, neither save nor clean changes the stored url1.
TEST(AddressTypedListTest, AStoreThatCannotBeWrittenIsLeftAlone) {
    FakePlatformValues store;
    store.setString(kKey, "url1", "kept");
    store.setReadOnly(true);
    TypedAddressList list;
    list.addTyped("http://new.test/");
    list.save(store);
    list.clean(store);
    EXPECT_EQ(store.getString(kKey, "url1"), "kept");
}

// remove returns the index to highlight: the same place when an entry follows, the new last index
// when the last entry went, and -1 when the list is empty afterwards or the index is out of range.
TEST(AddressTypedListTest, DeleteHighlightsTheEntryNowAtThatPlace) {
    TypedAddressList list;
    for (int i = 1; i <= 3; ++i) list.addTyped(url(i));  // site3, site2, site1
    EXPECT_EQ(list.remove(1), 1);
    EXPECT_EQ(list.entries(), (std::vector<std::string>{url(3), url(1)}));
    EXPECT_EQ(list.remove(1), 0);  // the last one: the new last one
    EXPECT_EQ(list.remove(0), -1);
    EXPECT_EQ(list.remove(5), -1);
}

class AddressTypedCommandsTest : public AddressTest {};

// Stored addresses are loaded when the controller is built, and a typed one goes in front; saving
// writes it as url1, and CleanTypedAddress empties both the bar and the store.
TEST_F(AddressTypedCommandsTest, ListLivesFromStartToCloseAndCanBeCleaned) {
    fake_.platformValues.setString(kKey, "url1", "http://stored.test/");
    controller().go("http://typed.test/", {});
    EXPECT_EQ(bar_.items, (std::vector<std::string>{"http://typed.test/", "http://stored.test/"}));
    controller().saveTypedAddresses();
    EXPECT_EQ(fake_.platformValues.getString(kKey, "url1"), "http://typed.test/");

    commands_.execute(cmd::CleanTypedAddress);
    EXPECT_TRUE(bar_.items.empty());
    EXPECT_TRUE(fake_.platformValues.valueNames(kKey).empty());
}

// Deleting the highlighted entry in the open list returns the index to highlight and refreshes the
// bar's items.
TEST_F(AddressTypedCommandsTest, DeleteInTheOpenListRemovesTheEntry) {
    fake_.platformValues.setString(kKey, "url1", "a");
    fake_.platformValues.setString(kKey, "url2", "b");
    EXPECT_EQ(controller().onDeleteInList(0), 0);
    EXPECT_EQ(bar_.items, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace velvane
