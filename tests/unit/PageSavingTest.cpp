/*
 * Tests PageSaving against a fake page engine, fake platform services and a temporary folder. The
 * fixture builds one saver whose hooks return the single fake page as reference, active and only
 * page, and record the log lines, saved marks and status texts the saver reports. The cases cover
 * where automatic, sorted and image saves land, numbering instead of overwriting, the
 * whole-content save that moves resources beside the page, failure messages, and mail through
 * xdg-email.
 */
#include "pagedata/PageSaving.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "IniTestFolder.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePageEngine.h"
#include "fake/FakePlatform.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

class PageSavingTest : public ::testing::Test {
  protected:
    // Every save folder lies inside the temporary folder, and the fixed clock decides the per-day
    // folder name; the page's title Story and its address give the two possible file names.
    PageSavingTest() {
        paths_.programFolder = folder_.path() + "/";
        settings_.defaultDir = folder_.path() + "/auto";
        settings_.defaultDirSort = folder_.path() + "/sort";
        settings_.imagePath = folder_.path() + "/img";
        fake_.clock.setLocalTime(LocalTime{2008, 8, 28, 10, 0, 0});
        page_.setLocation("http://www.example.com/news/story.htm", "Story");
        page_.setResource("http://www.example.com/news/story.htm", "<html>story</html>");
        PageSaving::Hooks hooks;
        hooks.referencePage = [this]() -> IPageEngine* { return &page_; };
        hooks.activePage = [this]() -> IPageEngine* { return &page_; };
        hooks.allPages = [this] { return std::vector<IPageEngine*>{&page_}; };
        // Each line is kept as its kind followed by its text, so tests can check the kind: 12 for
        // a saved page, 13 for a saved image.
        hooks.addLine = [this](const std::string& text, int kind) {
            lines_.push_back(std::to_string(kind) + " " + text);
        };
        hooks.markSaved = [this](IPageEngine&) { ++marked_; };
        hooks.statusText = [this](const std::string& text) { status_.push_back(text); };
        // Built last, after the hooks that capture this, so the saver's calls land in the
        // fixture's records.
        saving_ = std::make_unique<PageSaving>(services_, settings_, paths_, hooks);
    }

    std::string root() const { return folder_.path(); }

    IniTestFolder folder_;
    FakePlatform fake_;
    FakeFrameView frame_;
    // Made from fake_ and frame_, which must stay declared above it because members are built in
    // declaration order.
    PlatformServices services_ = fake_.services(frame_);
    AppSettings settings_;
    AppPaths paths_;
    FakePageEngine page_;
    std::vector<std::string> lines_;
    std::vector<std::string> status_;
    int marked_ = 0;
    std::unique_ptr<PageSaving> saving_;
};

// Each setting mix writes to a new target, so no name is numbered: bySite adds the example folder,
// byTitle picks Story.htm over the address's story.htm, and byDate moves the save to the sort path
// with a day folder; marked_ counts the three saves.
TEST_F(PageSavingTest, AutomaticSaveFoldersAndNames) {
    struct Case {
        const char* name;
        int bySite;
        int byDate;
        int byTitle;
        const char* expected;
    };
    const Case cases[] = {
        {"site folder, title", 1, 0, 1, "/auto/example/Story.htm"},
        {"plain folder, address", 0, 0, 0, "/auto/story.htm"},
        {"per day inside the sort path", 1, 1, 1, "/sort/2008_08_28/example/Story.htm"},
    };
    for (const Case& c : cases) {
        settings_.cateWithSite = c.bySite;
        settings_.savePageByDate = c.byDate;
        settings_.nameByTitle = c.byTitle;
        lines_.clear();
        saving_->autoSave(page_);
        const std::string target = root() + c.expected;
        EXPECT_EQ(IniTestFolder::get(target), "<html>story</html>") << c.name;
        ASSERT_EQ(lines_.size(), 1u) << c.name;
        EXPECT_EQ(lines_[0],
                  "12 Page Saved => " + target + " <= http://www.example.com/news/story.htm")
            << c.name;
    }
    EXPECT_EQ(marked_, 3);
}

// The second save finds Story.htm taken and writes Story[1].htm, leaving the first file as it was.
TEST_F(PageSavingTest, SavingTwiceNeverOverwrites) {
    saving_->autoSave(page_);
    page_.setResource("http://www.example.com/news/story.htm", "second");
    saving_->autoSave(page_);
    EXPECT_EQ(IniTestFolder::get(root() + "/auto/example/Story.htm"), "<html>story</html>");
    EXPECT_EQ(IniTestFolder::get(root() + "/auto/example/Story[1].htm"), "second");
}

TEST_F(PageSavingTest, UnwritableFolderGivesAMessageAndWritesNothing) {
    // A plain file in place of the auto folder stops the folder from being made; the queued answer
    // expects the error box, and an unexpectedCount of 0 shows that no other box came.
    IniTestFolder::put(root() + "/auto", "a file where the folder should be");
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Can't save the file: ");
    saving_->autoSave(page_);
    EXPECT_TRUE(lines_.empty());
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

TEST_F(PageSavingTest, WholeContentKeepsResourcesBesideThePage) {
    settings_.autoSave = static_cast<int>(AutoSaveForm::WholeContent);
    // The script result holds the page's markup followed by resource addresses. The saver stores
    // the resources in Story_files, names the second pic.png as pic[1].png, points each link at
    // its saved file and heads the page with a comment naming the page's folder.
    page_.setScriptResult(
        "outerHTML", true,
        R"(["<html><link href=\"s.css\" rel=stylesheet><img src=\"a/pic.png\"><img src=\"b/pic.png\"></html>", "", "http://www.example.com/news/a/pic.png", "http://www.example.com/news/b/pic.png"])");
    page_.setResource("http://www.example.com/news/s.css", "css");
    page_.setResource("http://www.example.com/news/a/pic.png", "one");
    page_.setResource("http://www.example.com/news/b/pic.png", "two");
    saving_->autoSave(page_);
    // Waits for the writers that store the resource files before the test reads them back.
    saving_->waitForWriters();
    const std::string folder = root() + "/auto/example/Story_files/";
    EXPECT_EQ(IniTestFolder::get(folder + "s.css"), "css");
    // Two resources of one name both stay.
    EXPECT_EQ(IniTestFolder::get(folder + "pic.png"), "one");
    EXPECT_EQ(IniTestFolder::get(folder + "pic[1].png"), "two");
    EXPECT_EQ(IniTestFolder::get(root() + "/auto/example/Story.htm"),
              "<!--Download from http://www.example.com/news/ -->\n"
              "<html><link href=\"Story_files/s.css\" rel=stylesheet>"
              "<img src=\"Story_files/pic.png\"><img src=\"Story_files/pic[1].png\"></html>");
}

TEST_F(PageSavingTest, ImageSavedOnceThenReportedAsExisting) {
    page_.setResource("http://www.example.com/i/logo.png", "PNGDATA");
    saving_->saveImage("http://www.example.com/i/logo.png");
    const std::string target = root() + "/img/example/logo.png";
    EXPECT_EQ(IniTestFolder::get(target), "PNGDATA");
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].substr(0, 3), "13 ");
    // A second save of the same image reports the existing file in the status bar instead of
    // writing a numbered copy.
    saving_->saveImage("http://www.example.com/i/logo.png");
    EXPECT_EQ(status_, std::vector<std::string>{"Image Existed => " + target});
    EXPECT_FALSE(fs::exists(root() + "/img/example/logo[1].png"));

    // An address with no resource behind it ends in the error box.
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "Can't save this image.");
    saving_->saveImage("http://www.example.com/i/none.png");
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

TEST_F(PageSavingTest, SortedSaveWithoutDialogUsesTheLastFolder) {
    settings_.sortSaveFolder = "work";
    settings_.cateWithSite = 0;
    struct Case {
        int showDialog;
        bool alt;
        bool dialogShown;
    };
    // No dialog is set: a save that would show it saves nothing.
    const Case cases[] = {{1, false, true}, {1, true, false}, {0, false, false}, {0, true, true}};
    for (const Case& c : cases) {
        settings_.showSortSaveDlg = c.showDialog;
        fake_.modifierKeys.setAlt(c.alt);
        lines_.clear();
        saving_->sortedSave(page_);
        EXPECT_EQ(lines_.empty(), c.dialogShown) << c.showDialog << c.alt;
    }
    EXPECT_TRUE(fs::exists(root() + "/sort/work/Story.htm"));
}

TEST_F(PageSavingTest, MailGoesThroughXdgEmailOrSaysItIsMissing) {
    // Without a registered xdg-email a message box reports it and nothing starts; with it, one
    // process gets the page file name as subject and the address as body.
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "mail client not found");
    saving_->linkByEmail(page_);
    EXPECT_TRUE(fake_.shell.spawned().empty());
    fake_.shell.addProgram("xdg-email", "/usr/bin/xdg-email");
    saving_->linkByEmail(page_);
    ASSERT_EQ(fake_.shell.spawned().size(), 1u);
    EXPECT_EQ(fake_.shell.spawned()[0].argv,
              (std::vector<std::string>{"/usr/bin/xdg-email", "--subject", "Story.htm", "--body",
                                        "http://www.example.com/news/story.htm"}));
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

}  // namespace
}  // namespace velvane
