/*
 * Checks how PointerLinks ties the link that the engine reports to a pointer position. A report
 * that arrives after a press is stored for the pressed point, not for wherever the pointer is
 * later. Only a bounded number of presses is remembered.
 */
#include "engine/PointerLinks.h"

#include <gtest/gtest.h>

namespace velvane {
namespace {

TEST(PointerLinksTest, APressKeepsTheLinkReportedForItsPoint) {
    PointerLinks links;
    // The report comes a moment after the press on the place the pointer still rests on.
    links.pointerMoved(20, 40);
    links.pressed(20, 40);
    // This report arrives while the pointer still rests on the pressed point, so it is stored for
    // (20, 40).
    links.targetReported("http://a.test/link", false);
    links.pointerMoved(20, 250);
    // The editable flag arrives with the report for (20, 250), so lastPressEditable below must
    // stay false.
    links.targetReported("", true);

    EXPECT_EQ(links.linkAt(20, 40), "http://a.test/link");
    EXPECT_EQ(links.linkAt(20, 250), "") << "the pointer's place has none";
    EXPECT_EQ(links.linkAt(3, 3), "") << "never visited";
    EXPECT_FALSE(links.lastPressEditable()) << "news of a later place is not the press's";

    // A report for a point that was never pressed is still kept for that point.
    links.pointerMoved(60, 60);
    links.targetReported("http://a.test/other", false);
    EXPECT_EQ(links.linkAt(60, 60), "http://a.test/other");

    links.clear();
    EXPECT_EQ(links.linkAt(20, 40), "");
}

TEST(PointerLinksTest, OnlyTheLastPressesAreKept) {
    PointerLinks links;
    // Runs kPressesKept + 1 times, so the press at i = 0 is pushed out. Here each report comes
    // before its press, at the same point.
    for (int i = 0; i <= static_cast<int>(PointerLinks::kPressesKept); ++i) {
        links.pointerMoved(i, 0);
        links.targetReported("http://a.test/" + std::to_string(i), i == 8);
        links.pressed(i, 0);
    }
    // Moves away so that no later report can land on one of the pressed points.
    links.pointerMoved(100, 100);
    EXPECT_EQ(links.linkAt(0, 0), "");
    EXPECT_EQ(links.linkAt(1, 0), "http://a.test/1");
    EXPECT_TRUE(links.lastPressEditable());
}

}  // namespace
}  // namespace velvane
