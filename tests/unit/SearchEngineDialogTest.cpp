/*
 * Tests of the search engine dialog model, which is built from a SearchEngineList and exposes its
 * rows, a selected index and editable fields. insert and update check the fields and return 0 or a
 * string id for the problem. select loads a row into the fields. insert, move and remove keep the
 * selection pointing at the row they touched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/language/StringIds.h"
#include "search/SearchEngineDialogModel.h"

namespace velvane {
namespace {

// Two rows: the first is checked with a %s template and no icon, and the second is unchecked with
// a %u template and an icon. The tests below rely on this order.
SearchEngineList twoEngines() {
    SearchEngineList list;
    list.add({true, "One", "http://one.test/?q=%s", ""});
    list.add({false, "Two", "http://two.test/?q=%u", "two.ico"});
    return list;
}

std::vector<std::string> names(const SearchEngineDialogModel& model) {
    std::vector<std::string> all;
    for (const SearchEngine& engine : model.rows()) all.push_back(engine.name);
    return all;
}

TEST(SearchEngineDialogTest, InsertChecksThePathAndTheNameAndGoesAfterTheSelection) {
    SearchEngineDialogModel model(twoEngines());
    struct Case {
        const char* name;
        const char* path;
        int problem;
    };
    // A path with no place-holder is refused, and so is " One ", which matches the existing "One"
    // once trimmed. An empty name is refused. A "--" separator passes with an empty path.
    const Case cases[] = {
        {"New", "http://new.test/", ids::SearchPathNeedsKeyword},
        {" One ", "http://x.test/%s", ids::NameExists},
        {"", "http://x.test/%s", ids::ProxyNameRequired},
        {"--", "", 0},
        {"--", "", 0},  // separators may repeat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.fields = {c.name, c.path, ""};
        // A refused insert adds no row, so only the two separators join the list below.
        EXPECT_EQ(model.insert(), c.problem);
    }
    EXPECT_EQ(names(model), (std::vector<std::string>{"One", "Two", "--", "--"}));

    // Selecting a row copies its values into the fields.
    model.select(0);
    EXPECT_EQ(model.fields.path, "http://one.test/?q=%s");
    model.fields = {"  Mid  ", "http://mid.test/?q=%u  ", ""};
    // The new row goes right after selected row 0 and becomes the selection. It is unchecked, both
    // values are trimmed, and the fields are cleared.
    EXPECT_EQ(model.insert(), 0);
    EXPECT_EQ(names(model), (std::vector<std::string>{"One", "Mid", "Two", "--", "--"}));
    EXPECT_EQ(model.selected(), 1);
    EXPECT_FALSE(model.rows()[1].checked);
    EXPECT_EQ(model.rows()[1].urlTemplate, "http://mid.test/?q=%u");
    EXPECT_TRUE(model.fields.name.empty());
}

TEST(SearchEngineDialogTest, UpdateDeleteAndMoveKeepTheRowsInStep) {
    SearchEngineDialogModel model(twoEngines());
    model.select(1);
    model.fields.path = "http://two.test/plain";
    // update applies the same place-holder check as insert.
    EXPECT_EQ(model.update(), ids::SearchPathNeedsKeyword);
    model.fields.path = "http://two.test/new?q=%s";
    model.fields.name = "One";  // no uniqueness test on update
    EXPECT_EQ(model.update(), 0);
    EXPECT_EQ(model.rows()[1].urlTemplate, "http://two.test/new?q=%s");

    // move(-1) swaps the selected row with the one above, and the selection follows it to index 0.
    model.move(-1);
    EXPECT_EQ(model.selected(), 0);
    EXPECT_EQ(model.rows()[0].icon, "two.ico");
    EXPECT_TRUE(model.rows()[1].checked);  // the check mark moves with its row
    model.move(-1);                        // already at the top
    EXPECT_EQ(model.selected(), 0);

    model.select(1);
    // Removing the last row selects the new last row. Removing the only row leaves -1 and an empty
    // result.
    model.remove();
    EXPECT_EQ(model.rows().size(), 1u);
    EXPECT_EQ(model.selected(), 0);  // past the end: the new last row
    model.remove();
    EXPECT_EQ(model.selected(), -1);
    EXPECT_TRUE(model.result().empty());
}

}  // namespace
}  // namespace velvane
