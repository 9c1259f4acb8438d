/*
 * Tests the link list model on one fixed set of five links. It covers title escaping,
 * case-sensitive filtering by title or address with a shown/total caption, tick patterns around
 * the selected row, and which rows open, copy and cut act on. Each test builds its own model
 * through fiveLinks, so ticks and selection never carry from one test to the next.
 */
#include "pagedata/LinkListModel.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

// Two addresses end in .gif (rows Two and Five), one title contains .gif (row Four, whose address
// is a .png) and row Three is a mailto address; the filter test depends on exactly this split.
LinkListModel fiveLinks() {
    LinkListModel model;
    model.setLinks({{"One", "http://a.test/1.htm"},
                    {"Two", "http://a.test/2.gif"},
                    {"Three", "mailto:x@a.test"},
                    {"Four .gif", "http://a.test/4.png"},
                    {"Five", "http://a.test/5.gif"}});
    return model;
}

// Reads the ticked flag of each shown row in order, so a result compares directly with the
// expected vectors below.
std::vector<bool> ticks(const LinkListModel& model) {
    std::vector<bool> out;
    for (std::size_t i = 0; i < model.rowCount(); ++i) out.push_back(model.ticked(i));
    return out;
}

TEST(LinkListModelTest, TitlesAreTrimmedAndEscaped) {
    // The outer spaces and the trailing tab are trimmed, while CR, LF and both kinds of quote turn
    // into backslash escapes.
    EXPECT_EQ(LinkListModel::listTitle("  a\r\nb \"c\" 'd'\t"), "a\\r\\nb \\\"c\\\" \\'d\\'");
}

TEST(LinkListModelTest, FiltersByTitleOrAddressCaseSensitively) {
    LinkListModel model = fiveLinks();
    model.filter(LinkListModel::FilterField::Address, ".gif");
    EXPECT_EQ(model.rowCount(), 2u);
    EXPECT_EQ(model.row(0).title, "Two");
    EXPECT_EQ(model.caption("Links: "), "Links: 2/5");
    model.filter(LinkListModel::FilterField::Title, ".gif");
    ASSERT_EQ(model.rowCount(), 1u);
    EXPECT_EQ(model.row(0).title, "Four .gif");
    // Matching is case-sensitive, so "one" misses the title "One".
    model.filter(LinkListModel::FilterField::Title, "one");
    EXPECT_EQ(model.rowCount(), 0u);
    // An empty filter shows every row again.
    model.filter(LinkListModel::FilterField::Title, "");
    EXPECT_EQ(model.rowCount(), 5u);

    LinkListModel empty;
    empty.setLinks({});
    // With no links both counts are zero, and an empty prefix adds nothing before them.
    EXPECT_EQ(empty.caption(""), "0/0");
}

TEST(LinkListModelTest, TickPatterns) {
    using Tick = void (LinkListModel::*)();
    struct Case {
        const char* name;
        std::optional<std::size_t> selected;
        Tick tick;
        std::vector<bool> expected;
    };
    // Odd and even count the first row as one. Next ticks the selected row and every row after it,
    // and previous ticks the selected row and every row before it. With no selection, next ticks
    // all rows and previous ticks none.
    const Case cases[] = {
        {"odd", std::nullopt, &LinkListModel::tickOdd, {true, false, true, false, true}},
        {"even", std::nullopt, &LinkListModel::tickEven, {false, true, false, true, false}},
        {"next, none selected",
         std::nullopt,
         &LinkListModel::tickNext,
         {true, true, true, true, true}},
        {"previous, none selected",
         std::nullopt,
         &LinkListModel::tickPrevious,
         {false, false, false, false, false}},
        {"next from 3rd", 2, &LinkListModel::tickNext, {false, false, true, true, true}},
        {"previous to 2nd", 1, &LinkListModel::tickPrevious, {true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        LinkListModel model = fiveLinks();
        model.select(c.selected);
        (model.*c.tick)();
        EXPECT_EQ(ticks(model), c.expected) << c.name;
    }
}

TEST(LinkListModelTest, OpenCutAndCopyTakeTickedRowsElseTheSelectedOne) {
    LinkListModel model = fiveLinks();
    // With nothing selected or ticked there is nothing to open, and copyText gives an empty
    // result.
    EXPECT_TRUE(model.addressesToOpen().empty());
    EXPECT_FALSE(model.copyText(false));
    model.select(3);
    EXPECT_EQ(model.addressesToOpen(), std::vector<std::string>{"http://a.test/4.png"});
    // With no ticks the selected row alone is used: title and address joined by a run of spaces,
    // with no trailing CRLF. Ticked rows instead each end in CRLF.
    EXPECT_EQ(model.copyText(true), "Four .gif          http://a.test/4.png");
    model.setTicked(0, true);
    model.setTicked(2, true);
    EXPECT_EQ(model.addressesToOpen(),
              (std::vector<std::string>{"http://a.test/1.htm", "mailto:x@a.test"}));
    EXPECT_EQ(model.copyText(true),
              "One          http://a.test/1.htm\r\nThree          mailto:x@a.test\r\n");
    EXPECT_EQ(model.copyText(false), "http://a.test/1.htm\r\nmailto:x@a.test\r\n");
    // Cut drops the ticked rows 0 and 2 from the view, leaving Two, Four and Five.
    model.cut();
    ASSERT_EQ(model.rowCount(), 3u);
    EXPECT_EQ(model.row(0).title, "Two");
    EXPECT_EQ(model.links().size(), 5u);  // the collected links stay
    EXPECT_EQ(model.caption(""), "3/5");
}

}  // namespace
}  // namespace velvane
