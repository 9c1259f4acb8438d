// The running downloads in the status bar's message pane.
#include <gtest/gtest.h>

#include "WindowManagerFixture.h"
#include "tools/CDownloads.h"

namespace velvane {
namespace {

class DownloadStatusTest : public WindowManagerFixture {};

TEST_F(DownloadStatusTest, TheProgressLeavesThePaneWhenTheLastDownloadEnds) {
    settings_.downloadFolder = folder_.path() + "/down/";
    CDownloads& downloads = frame().downloads();
    const auto first = downloads.begin("http://h/a.iso", "a.iso");
    const auto second = downloads.begin("http://h/b.iso", "b.iso");
    ASSERT_TRUE(first && second);
    downloads.progress(*first, 50, 100);
    downloads.progress(*second, 50, 100);
    EXPECT_EQ(view_.statusText, "Downloading 2: 50%");
    downloads.finished(*first);
    EXPECT_EQ(view_.statusText, "Downloading 1: 50%");
    downloads.failed(*second, true);
    EXPECT_EQ(view_.statusText, "");
    // A message of another feature is left alone afterwards.
    view_.statusText = "Page Saved";
    downloads.clearEnded();
    EXPECT_EQ(view_.statusText, "Page Saved");
}

}  // namespace
}  // namespace velvane
