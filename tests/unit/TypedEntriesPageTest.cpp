// The page of typed addresses and keywords: its list editing, and what the options dialog's OK
// does with the lists ("Delete Keyword..." opens the dialog on that page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowManagerFixture.h"
#include "app/settings/IniFile.h"
#include "fake/FakeOptionsDialog.h"
#include "navigation/CAddressController.h"
#include "search/CSearch.h"
#include "search/TypedEntriesPage.h"
#include "ui/CommandIds.h"
#include "windows/OptionsController.h"

namespace velvane {
namespace {

using Entries = std::vector<std::string>;

TEST(TypedEntryListTest, DeletingAndEditingRows) {
    struct Case {
        const char* what;
        std::function<int(TypedEntryList&)> act;
        Entries after;
        int next;
    };
    // Each case starts from a fresh list a, b, c, d. next is what the action returns: the row to
    // select afterwards, or -1 when nothing is left or nothing was done.
    const std::vector<Case> cases = {
        {"selected rows in any order",
         [](TypedEntryList& l) {
             // Rows 3, 0 and 3 again remove d and a once each, so the order and duplicates of the
             // given rows do not matter.
             return l.removeRows({3, 0, 3});
         },
         {"b", "c"},
         0},
        {"the current middle row",
         [](TypedEntryList& l) { return l.removeRow(1); },
         {"a", "c", "d"},
         1},
        {"the last row", [](TypedEntryList& l) { return l.removeRow(3); }, {"a", "b", "c"}, 2},
        {"all",
         [](TypedEntryList& l) {
             l.removeAll();
             return -1;
         },
         {},
         -1},
        {"no row", [](TypedEntryList& l) { return l.removeRow(-1); }, {"a", "b", "c", "d"}, -1},
        {"an edit trimmed",
         [](TypedEntryList& l) {
             l.edit(0, "  x ");
             return 0;
         },
         {"x", "b", "c", "d"},
         0},
        {"an edit to nothing",
         [](TypedEntryList& l) {
             // An edit that trims to nothing removes the row instead of storing an empty entry.
             l.edit(2, " ");
             return 0;
         },
         {"a", "b", "d"},
         0},
    };
    for (const Case& c : cases) {
        TypedEntryList list({"a", "b", "c", "d"});
        EXPECT_EQ(c.act(list), c.next) << c.what;
        EXPECT_EQ(list.entries(), c.after) << c.what;
        // changed() follows the content, not the calls, so the no-row case stays unchanged.
        EXPECT_EQ(list.changed(), c.after != Entries({"a", "b", "c", "d"})) << c.what;
    }
    TypedEntryList list({"a"});
    // Editing a row to the text it already holds returns false and marks nothing changed.
    EXPECT_FALSE(list.edit(0, "a"));
    EXPECT_FALSE(list.changed());
    // A long entry is cut to 259 bytes, never inside a character.
    list.edit(0, std::string(258, 'k') + "\xC3\xA4" + "tail");
    // 258 bytes plus a two-byte character would make 260, over the 259 limit. The whole character
    // is dropped, and the tail with it.
    EXPECT_EQ(list.entries()[0], std::string(258, 'k'));
}

class TypedEntriesOptionsTest : public WindowManagerFixture {};

TEST_F(TypedEntriesOptionsTest, DeleteKeywordOpensThePageAndOkReplacesBothLists) {
    frame().search().replaceKeywords({"newer", "older"});
    frame().address().replaceTypedAddresses({"http://one.test/", "http://two.test/"});
    auto fake = std::make_unique<FakeOptionsDialog>();
    FakeOptionsDialog& dialog = *fake;
    frame().options().setDialog(std::move(fake));
    dialog.answer([](OptionsModel& model) {
        // The dialog must open on the typed-entries page. Returning false there leaves both lists
        // as they were, so the checks below fail.
        auto* page = dynamic_cast<TypedEntriesPage*>(&model.page(model.currentPage()));
        if (!page) return false;
        EXPECT_EQ(page->keywords().entries(), Entries({"newer", "older"}));
        page->keywords().removeRow(0);
        page->addresses().edit(1, "http://three.test/");
        return true;
    });
    ASSERT_TRUE(frame().commands().isEnabled(cmd::DeleteKeyword));
    frame().onCommand(cmd::DeleteKeyword);
    // The queued answer must have been used, which shows that Delete Keyword really opened the
    // dialog.
    EXPECT_EQ(dialog.pendingAnswers(), 0u);
    EXPECT_EQ(frame().search().history().keywords(), Entries({"older"}));
    // OK writes the keywords to the SearchKey section of the settings file and the typed addresses
    // to the platform store, as well as updating the in-memory lists.
    EXPECT_EQ(IniFile(paths_.settingsFile).readString("SearchKey", "key0", ""), "older");
    EXPECT_EQ(frame().address().typedAddresses().entries(),
              Entries({"http://one.test/", "http://three.test/"}));
    EXPECT_EQ(TypedAddressList::readStore(fake_.platformValues),
              Entries({"http://one.test/", "http://three.test/"}));
}

}  // namespace
}  // namespace velvane
