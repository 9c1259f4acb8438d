/*
 * Drives CCollectors, which keeps three collector pages (Text, Output, Script) in a window and in
 * one file each, through a fake view, a fake platform and hooks that record what it opens, saves
 * and reports. A line goes to the window's page when the window exists and otherwise straight to
 * the page's file; the window loads the files when created and writes them back on close, on a
 * timer and at exit. Further tests cover the page limit, the filtered-item count, tool bar
 * commands, drops and the choice of drag targets.
 */
#include "pagedata/CCollectors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "IniTestFolder.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "app/settings/IniFile.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "pagedata/CollectorText.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;

// The collector window as a test sees it: three strings, a selection per page, and the page
// limit the real text fields enforce.
class FakeCollectorView : public ICollectorView {
  public:
    void place(const Rect& value) override { placed = value; }
    Rect rect() const override { return placed; }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    bool visible() const override { return shown; }
    void setOpacity(int alpha) override { opacity = alpha; }
    void showPage(CollectorPage page) override { front = page; }
    CollectorPage shownPage() const override { return front; }
    std::string text(CollectorPage page) const override { return pages[index(page)]; }
    // Replacing the text also clears that page's selection.
    void setText(CollectorPage page, const std::string& text) override {
        pages[index(page)] = text;
        selections[index(page)] = {};
    }
    std::size_t characterCount(CollectorPage page) const override {
        return CollectorText::characterCount(pages[index(page)]);
    }
    void insertText(CollectorPage page, bool atEnd, const std::string& text) override {
        std::string& target = pages[index(page)];
        // Room is the limit less the count, floored at 0 by the min so the unsigned subtraction
        // cannot wrap when a page already holds more than the limit.
        const std::size_t room =
            CCollectors::kPageLimit - std::min(CCollectors::kPageLimit, characterCount(page));
        // Only the first room characters are kept, then put at the end or the front as atEnd asks.
        const std::string fitting = CollectorText::firstCharacters(text, room);
        target = atEnd ? target + fitting : fitting + target;
    }
    Selection selection(CollectorPage page) const override { return selections[index(page)]; }

    void select(CollectorPage page, std::size_t start, std::size_t end) {
        selections[index(page)] = {start, end};
    }
    void select(CollectorPage page, const std::string& part) {
        const std::size_t at = pages[index(page)].find(part);
        // ASSERT_NE returns from this void function on failure, so a missing part leaves the
        // selection as it was and fails the test.
        ASSERT_NE(at, std::string::npos) << part;
        select(page, at, at + part.size());
    }

    // Page values are used as indexes 0 to 2 into the three-element arrays below.
    static std::size_t index(CollectorPage page) { return static_cast<std::size_t>(page); }

    std::string pages[3];
    Selection selections[3];
    CollectorPage front = CollectorPage::Script;
    Rect placed;
    bool shown = false;
    // -1 until setOpacity is called.
    int opacity = -1;
};

class CollectorTest : public ::testing::Test {
  protected:
    // Paths end in a slash because file names are appended directly; the fixed clock gives every
    // test the same time stamp.
    CollectorTest() {
        paths_.userFolder = folder_.path() + "/";
        paths_.settingsFile = paths_.userFolder + "VelvaneBrowser.ini";
        fake_.clock.setLocalTime(LocalTime{2024, 3, 5, 7, 8, 9});
    }

    // Built on first use, so a test can change settings_ or files first; the hooks record opened
    // addresses, status texts and saved images, and the view factory keeps the newest view in
    // view_ and counts windows made.
    CCollectors& collectors() {
        if (!collectors_) {
            CCollectors::Hooks hooks;
            hooks.activePage = [this]() -> IPageEngine* { return &page_; };
            hooks.allPages = [this] { return std::vector<IPageEngine*>{&page_}; };
            hooks.openInNewPage = [this](const std::string& url) { opened_.push_back(url); };
            hooks.statusText = [this](const std::string& text) { status_.push_back(text); };
            hooks.saveImage = [this](const std::string& source) { images_.push_back(source); };
            collectors_ = std::make_unique<CCollectors>(services_, settings_, paths_, hooks);
            collectors_->setViewFactory([this](CCollectors&) {
                auto view = std::make_unique<FakeCollectorView>();
                view_ = view.get();
                ++windowsMade_;
                return view;
            });
        }
        return *collectors_;
    }
    // The collectors with their window created, as after the delayed initialisation.
    FakeCollectorView& window() {
        collectors().createWindow();
        EXPECT_NE(view_, nullptr);
        return *view_;
    }

    std::string file(CollectorPage page) const {
        return paths_.userFolder + collectorFileName(page);
    }
    std::string read(CollectorPage page) const {
        std::ifstream in(file(page), std::ios::binary);
        // "<missing>" tells a file that could not be opened from an empty one; binary mode keeps
        // CR bytes as they are.
        if (!in) return "<missing>";
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void put(CollectorPage page, const std::string& bytes) const {
        IniTestFolder::put(file(page), bytes);
    }
    // Answers the next message box with OK, expecting the text of the string id.
    void expectMessage(int id) { fake_.dialogs.answerMessageBox(MessageBox::IdOk, str(id)); }

    IniTestFolder folder_;
    FakePlatform fake_;
    FakeFrameView frame_;
    // Declared after fake_ and frame_, since members initialise in declaration order and services_
    // is built from both.
    PlatformServices services_ = fake_.services(frame_);
    AppSettings settings_;
    AppPaths paths_;
    FakePageEngine page_;
    std::vector<std::string> opened_;
    std::vector<std::string> status_;
    std::vector<std::string> images_;
    FakeCollectorView* view_ = nullptr;
    int windowsMade_ = 0;
    // Declared last, so it is destroyed first, while the fakes and vectors its hooks write to
    // still exist.
    std::unique_ptr<CCollectors> collectors_;
};

// ---- the collector line

TEST_F(CollectorTest, CollectorLineTable) {
    // The stamp produced from the fixture's fixed clock.
    const std::string stamp = "[03/05-07:08:09] ";
    const std::string saved = "Page Saved => /s/a.htm <= http://a.test/";
    struct Case {
        bool stamp;
        int kind;
        bool switchOn;
        bool window;
        bool bottom;
        std::string text;
        std::string page;    // the target page (window) or file (no window) afterwards
        std::string status;  // what the status bar was given
    };
    // With no window the line is always appended to the file, even when bottom is false; only a
    // window page honours top or bottom. Kinds 11 to 15 are covered by the five output switches,
    // which each case sets together.
    const Case cases[] = {
        // Text collector: the stamp stands on a line of its own; no status text.
        {.stamp = true,
         .kind = 0,
         .switchOn = true,
         .window = true,
         .bottom = false,
         .text = "snippet",
         .page = stamp + "\r\nsnippet\r\nold\r\n",
         .status = ""},
        {.stamp = false,
         .kind = 0,
         .switchOn = true,
         .window = true,
         .bottom = false,
         .text = "snippet",
         .page = "snippet\r\nold\r\n",
         .status = ""},
        {.stamp = true,
         .kind = 0,
         .switchOn = false,
         .window = true,
         .bottom = true,
         .text = "snippet",
         .page = "old\r\n" + stamp + "\r\nsnippet\r\n",
         .status = ""},
        {.stamp = true,
         .kind = 0,
         .switchOn = true,
         .window = false,
         .bottom = false,
         .text = "snippet",
         .page = "old\r\n" + stamp + "\r\nsnippet\r\n",
         .status = ""},
        {.stamp = false,
         .kind = 0,
         .switchOn = true,
         .window = false,
         .bottom = true,
         .text = "snippet",
         .page = "old\r\nsnippet\r\n",
         .status = ""},
        // Output kinds: the stamp starts the line, which also goes to the status bar.
        {.stamp = true,
         .kind = 11,
         .switchOn = true,
         .window = true,
         .bottom = false,
         .text = "Auto Popup Filter => http://p.test/",
         .page = stamp + "Auto Popup Filter => http://p.test/\r\nold\r\n",
         .status = stamp + "Auto Popup Filter => http://p.test/"},
        {.stamp = false,
         .kind = 12,
         .switchOn = true,
         .window = true,
         .bottom = true,
         .text = saved,
         .page = "old\r\n" + saved + "\r\n",
         .status = saved},
        {.stamp = true,
         .kind = 13,
         .switchOn = true,
         .window = false,
         .bottom = false,
         .text = "Image Saved => /i.png <= http://a.test/",
         .page = "old\r\n" + stamp + "Image Saved => /i.png <= http://a.test/\r\n",
         .status = stamp + "Image Saved => /i.png <= http://a.test/"},
        {.stamp = false,
         .kind = 14,
         .switchOn = true,
         .window = false,
         .bottom = true,
         .text = "Text Saved => /t.txt <= http://a.test/",
         .page = "old\r\nText Saved => /t.txt <= http://a.test/\r\n",
         .status = "Text Saved => /t.txt <= http://a.test/"},
        {.stamp = true,
         .kind = 15,
         .switchOn = true,
         .window = true,
         .bottom = false,
         .text = "Content Filter => http://ad.test/x.gif",
         .page = stamp + "Content Filter => http://ad.test/x.gif\r\nold\r\n",
         .status = stamp + "Content Filter => http://ad.test/x.gif"},
        // A switch that is off keeps the line out, but the status bar still shows it.
        {.stamp = true,
         .kind = 11,
         .switchOn = false,
         .window = true,
         .bottom = false,
         .text = "x",
         .page = "old\r\n",
         .status = stamp + "x"},
        {.stamp = false,
         .kind = 12,
         .switchOn = false,
         .window = true,
         .bottom = false,
         .text = saved,
         .page = "old\r\n",
         .status = saved},
        {.stamp = false,
         .kind = 13,
         .switchOn = false,
         .window = false,
         .bottom = false,
         .text = "y",
         .page = "old\r\n",
         .status = "y"},
        {.stamp = false,
         .kind = 14,
         .switchOn = false,
         .window = true,
         .bottom = false,
         .text = "z",
         .page = "old\r\n",
         .status = "z"},
        {.stamp = false,
         .kind = 15,
         .switchOn = false,
         .window = false,
         .bottom = false,
         .text = "w",
         .page = "old\r\n",
         .status = "w"},
        // Kinds without a switch are always kept, in the output collector.
        {.stamp = false,
         .kind = 7,
         .switchOn = false,
         .window = true,
         .bottom = false,
         .text = "other",
         .page = "other\r\nold\r\n",
         .status = "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.stamp ? " stamp" : "") +
                     (c.switchOn ? " on" : " off") + (c.window ? " window" : " file") +
                     (c.bottom ? " bottom" : " top"));
        // A fresh CCollectors per case, so it is built after this case's settings and file.
        collectors_.reset();
        view_ = nullptr;
        status_.clear();
        settings_.outputSaveTime = c.stamp;
        settings_.collectorAddtoBottom = c.bottom;
        for (int* flag :
             {&settings_.outputSaveFilter, &settings_.outputSavePage, &settings_.outputSaveImg,
              &settings_.outputSaveText, &settings_.outputSaveUrlFilter})
            *flag = c.switchOn;
        const CollectorPage target = c.kind == 0 ? CollectorPage::Text : CollectorPage::Output;
        put(target, "old\r\n");
        if (c.window) {
            // Script in front lets the check below see whether the line brought its target page
            // forward.
            window().showPage(CollectorPage::Script);
        } else {
            // Builds the collectors without a window, so the line goes to the file.
            collectors();
        }

        collectors().addLine(c.text, c.kind);

        if (c.window) {
            EXPECT_EQ(view_->text(target), c.page);
            // The target page comes to the front only when the line is kept.
            const bool kept = c.kind == 0 || c.kind == 7 || c.switchOn;
            EXPECT_EQ(view_->shownPage(), kept ? target : CollectorPage::Script);
            EXPECT_FALSE(view_->visible());
            EXPECT_EQ(read(target), "old\r\n");  // the file waits for the window to close
        } else {
            EXPECT_EQ(read(target), c.page);
        }
        // Text lines never reach the status bar; every other kind does, kept or not.
        EXPECT_EQ(status_, c.status.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{c.status});
    }
}

TEST_F(CollectorTest, LinesBeforeTheWindowExistsReachItThroughTheFile) {
    settings_.outputSaveTime = 0;
    // Without a window both lines are appended to the file; the window created afterwards loads
    // them.
    collectors().addLine("first", 0);
    collectors().addLine("second", 0);
    EXPECT_EQ(read(CollectorPage::Text), "first\r\nsecond\r\n");
    EXPECT_EQ(window().text(CollectorPage::Text), "first\r\nsecond\r\n");
}

TEST_F(CollectorTest, AFullPageRefusesTheLine) {
    settings_.outputSaveTime = 0;
    FakeCollectorView& view = window();
    // Text is one character short of kPageLimit; Output is full, as the two "€" count as two
    // characters toward the limit, not six bytes.
    const std::string almost(CCollectors::kPageLimit - 1, 'a');
    view.setText(CollectorPage::Text, almost);
    view.setText(CollectorPage::Output, std::string(CCollectors::kPageLimit - 2, 'b') + "€€");

    // One character of room: the page takes what fits, as its text field does.
    collectors().addLine("xyz", 0);
    EXPECT_EQ(view.characterCount(CollectorPage::Text), CCollectors::kPageLimit);
    // Only "x" of "xyz" fits, and it lands in front, where lines go with default settings.
    EXPECT_EQ(view.text(CollectorPage::Text).substr(0, 2), "xa");

    expectMessage(ids::TextCollectorFull);
    collectors().addLine("refused", 0);
    expectMessage(ids::OutputCollectorFull);
    collectors().addLine("refused", 12);
    EXPECT_EQ(view.text(CollectorPage::Text).find("refused"), std::string::npos);
    EXPECT_EQ(view.text(CollectorPage::Output).find("refused"), std::string::npos);
    // The partial insert raised no message; only the two refusals did.
    EXPECT_EQ(fake_.dialogs.messages().size(), 2u);
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

TEST_F(CollectorTest, FilteredItemsCountEveryPopupLineAndTheOutputCleanResetsThem) {
    settings_.outputSaveFilter = 0;
    FakeCollectorView& view = window();
    // Every kind-11 line counts, kept or not, and so does countFilteredItem; the kind-12 line does
    // not, giving 2 + 1 = 3.
    collectors().addLine("Auto Popup Filter => http://p.test/", 11);  // not kept, still counted
    settings_.outputSaveFilter = 1;
    collectors().addLine("User List  Filter => http://q.test/", 11);
    collectors().countFilteredItem();
    collectors().addLine("Page Saved => /a <= http://a.test/", 12);
    EXPECT_EQ(collectors().filteredItemCount(), 3);

    // Cleaning the text collector, or saying No, leaves the count alone.
    view.showPage(CollectorPage::Text);
    fake_.dialogs.answerMessageBox(MessageBox::IdYes, "clean the collector");
    collectors().onCommand(cmd::CollectorClean);
    view.showPage(CollectorPage::Output);
    fake_.dialogs.answerMessageBox(MessageBox::IdNo, "clean the collector");
    collectors().onCommand(cmd::CollectorClean);
    EXPECT_EQ(collectors().filteredItemCount(), 3);
    EXPECT_NE(view.text(CollectorPage::Output), "");

    fake_.dialogs.answerMessageBox(MessageBox::IdYes, "clean the collector");
    collectors().onCommand(cmd::CollectorClean);
    // A confirmed clean of the Output page both empties it and resets the count to 0.
    EXPECT_EQ(collectors().filteredItemCount(), 0);
    EXPECT_EQ(view.text(CollectorPage::Output), "");
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

// ---- the window's life and its files

TEST_F(CollectorTest, TheWindowComesUpHiddenWithItsFilesAndPlace) {
    // The left of 20000 is moved back to 100 while top 40 stays, width and height come out as 400
    // and 220, and opacity 2 is raised to kMinOpacity.
    put(CollectorPage::Text, "text\r\n");
    put(CollectorPage::Script, "<script language=javascript>a()</script>\r\n");
    settings_.collectorLeft = 20000;  // off every screen
    settings_.collectorTop = 40;
    settings_.collectorTrans = 2;  // below the lowest opacity allowed

    FakeCollectorView& view = window();
    EXPECT_FALSE(view.visible());
    EXPECT_EQ(view.placed, (Rect{100, 40, 400, 220}));
    EXPECT_EQ(view.text(CollectorPage::Text), "text\r\n");
    EXPECT_EQ(view.text(CollectorPage::Output), "");  // no file: an empty page
    EXPECT_EQ(view.text(CollectorPage::Script), "<script language=javascript>a()</script>\r\n");
    EXPECT_EQ(view.shownPage(), CollectorPage::Text);
    EXPECT_EQ(view.opacity, CCollectors::kMinOpacity);

    // A second creation keeps the window there is.
    collectors().createWindow();
    EXPECT_EQ(windowsMade_, 1);
}

TEST_F(CollectorTest, CommandShowsAndClosesAndClosingWritesThePages) {
    CommandTable frameCommands;
    collectors().registerCommands(frameCommands);
    // Without the delayed initialisation the command creates the window itself.
    EXPECT_TRUE(frameCommands.execute(cmd::Collector));
    ASSERT_NE(view_, nullptr);
    EXPECT_TRUE(view_->visible());

    view_->setText(CollectorPage::Text, "typed\nby hand");
    view_->setText(CollectorPage::Script, "script");
    frameCommands.execute(cmd::Collector);
    EXPECT_FALSE(view_->visible());
    // Hiding writes every page: LF becomes CRLF in the file, and the empty Output page still
    // writes an empty file.
    EXPECT_EQ(read(CollectorPage::Text), "typed\r\nby hand");
    EXPECT_EQ(read(CollectorPage::Output), "");
    EXPECT_EQ(read(CollectorPage::Script), "script");

    // Hidden, the window keeps its pages and keeps taking lines.
    collectors().addLine("while hidden", 0);
    frameCommands.execute(cmd::Collector);
    EXPECT_TRUE(view_->visible());
    // The hand-typed LF text stays as typed in the window.
    EXPECT_NE(view_->text(CollectorPage::Text).find("typed\nby hand"), std::string::npos);
    EXPECT_NE(view_->text(CollectorPage::Text).find("while hidden"), std::string::npos);
    EXPECT_EQ(windowsMade_, 1);
}

TEST_F(CollectorTest, WhatThePagesGatherReachesTheFilesWithinTheWriteInterval) {
    // A crash loses at most one interval of what the window gathered.
    put(CollectorPage::Text, "before\r\n");
    FakeCollectorView& view = window();
    view.setText(CollectorPage::Text, "before\ntyped");
    collectors().addLine("a line", 0);
    // One millisecond short of kWriteIntervalMs nothing is written; the last millisecond writes
    // the window text with CRLF ends.
    fake_.scheduler.advance(CCollectors::kWriteIntervalMs - 1);
    EXPECT_EQ(read(CollectorPage::Text), "before\r\n");
    fake_.scheduler.advance(1);
    EXPECT_EQ(read(CollectorPage::Text), CollectorText::withCrLf(view.text(CollectorPage::Text)));
    EXPECT_NE(read(CollectorPage::Text).find("a line"), std::string::npos);

    // Once the window is gone nothing writes behind the exit's own write.
    collectors().destroyWindow();
    put(CollectorPage::Text, "changed elsewhere");
    fake_.scheduler.advance(2 * CCollectors::kWriteIntervalMs);
    EXPECT_EQ(read(CollectorPage::Text), "changed elsewhere");
}

TEST_F(CollectorTest, ExitWritesTheRectangleAndOnlyExitCleansTheOutput) {
    settings_.outputAutoClean = 1;
    settings_.outputSaveTime = 0;
    FakeCollectorView& view = window();
    collectors().addLine("Page Saved => /a <= http://a.test/", 12);
    collectors().addLine("kept text", 0);
    // Closing writes the output page as it is; with outputAutoClean on, only destroyWindow empties
    // it.
    collectors().closeWindow();
    EXPECT_EQ(read(CollectorPage::Output), "Page Saved => /a <= http://a.test/\r\n");

    view.placed = Rect{11, 22, 333, 444};
    // The exit writes the view's rectangle to [Collector] left, top, width and height and updates
    // settings_, as collectorWidth shows, then empties the Output file and keeps Text.
    collectors().destroyWindow();
    EXPECT_FALSE(collectors().windowExists());
    EXPECT_EQ(read(CollectorPage::Output), "");
    EXPECT_EQ(read(CollectorPage::Text), "kept text\r\n");
    const IniFile ini(paths_.settingsFile);
    EXPECT_EQ(ini.readInt("Collector", "left", 0), 11);
    EXPECT_EQ(ini.readInt("Collector", "top", 0), 22);
    EXPECT_EQ(ini.readInt("Collector", "width", 0), 333);
    EXPECT_EQ(ini.readInt("Collector", "height", 0), 444);
    EXPECT_EQ(settings_.collectorWidth, 333);
}

TEST_F(CollectorTest, BrokenBytesLoadAndAnUntouchedPageLeavesItsFileAsItWas) {
    using namespace std::string_literals;
    // The NUL, 0xFF and 0xC0 bytes each show in the window as the same three-byte sequence, yet
    // closing an unedited page leaves the file's original bytes.
    const std::string broken = "ok\r\nnul\0here\xFF\xC0 end\r\n"s;
    put(CollectorPage::Text, broken);
    FakeCollectorView& view = window();
    EXPECT_EQ(view.text(CollectorPage::Text),
              "ok\r\nnul\xEF\xBF\xBDhere\xEF\xBF\xBD\xEF\xBF\xBD end\r\n");
    collectors().closeWindow();
    EXPECT_EQ(read(CollectorPage::Text), broken);
}

TEST_F(CollectorTest, AHugeFileLoadsUpToTheLimitAndKeepsTheRestOnDisk) {
    // 50 MB of lines.
    const std::string line = "0123456789012345678901234567890123456789012345678\r\n";
    std::string block;
    for (int i = 0; i < 1024; ++i) block += line;
    std::string huge;
    huge.reserve(50u * 1024 * 1024);
    while (huge.size() + block.size() <= 50u * 1024 * 1024) huge += block;
    put(CollectorPage::Output, huge);

    FakeCollectorView& view = window();
    EXPECT_EQ(view.characterCount(CollectorPage::Output), CCollectors::kPageLimit);
    // The lines are ASCII, so the first kPageLimit characters are also the first kPageLimit bytes.
    EXPECT_EQ(view.text(CollectorPage::Output), huge.substr(0, CCollectors::kPageLimit));

    // Closing and the exit do not cut the file.
    collectors().closeWindow();
    collectors().destroyWindow();
    EXPECT_EQ(fs::file_size(file(CollectorPage::Output)), huge.size());

    // An edit of the loaded part is written in front of the rest.
    FakeCollectorView& again = window();
    again.setText(CollectorPage::Output, again.text(CollectorPage::Output).substr(line.size()));
    collectors().closeWindow();
    // The loaded part minus its first line is written before the part beyond the limit, giving the
    // file without its first line.
    EXPECT_EQ(read(CollectorPage::Output), huge.substr(line.size()));

    // Cleaning empties the collector for good.
    again.showPage(CollectorPage::Output);
    fake_.dialogs.answerMessageBox(MessageBox::IdYes);
    collectors().onCommand(cmd::CollectorClean);
    collectors().closeWindow();
    // Cleaning drops the unloaded rest too, leaving an empty file.
    EXPECT_EQ(read(CollectorPage::Output), "");
}

// ---- tool bar

TEST_F(CollectorTest, SaveWritesTheShownPageWhereTheUserSays) {
    FakeCollectorView& view = window();
    view.showPage(CollectorPage::Output);
    collectors().onCommand(cmd::CollectorSave);  // an empty page asks nothing
    EXPECT_TRUE(fake_.dialogs.questions().empty());

    view.setText(CollectorPage::Output, "one\ntwo\r\n");
    const std::string chosen = folder_.file("saved");
    // Saving turns LF into CRLF without doubling a CR already in place.
    fake_.dialogs.answerSaveFile(chosen);
    collectors().onCommand(cmd::CollectorSave);
    ASSERT_EQ(fake_.dialogs.questions().size(), 1u);
    const auto& filters = fake_.dialogs.questions()[0].filters;
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].patterns, std::vector<std::string>{"*.txt"});
    // The default extension is added to a name without one.
    EXPECT_EQ(IniTestFolder::get(chosen + ".txt"), "one\r\ntwo\r\n");

    fake_.dialogs.answerSaveFile(folder_.file("missing/folder/x.txt"));
    expectMessage(ids::CannotWriteFile);
    // A folder that does not exist makes the write fail, reported with CannotWriteFile.
    collectors().onCommand(cmd::CollectorSave);
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

TEST_F(CollectorTest, TransparentModeSwitchesBetweenOpaqueAndTheSetting) {
    settings_.collectorTrans = 120;
    FakeCollectorView& view = window();
    EXPECT_EQ(view.opacity, 120);
    collectors().onCommand(cmd::CollectorTransparent);
    // The toggle switches between fully opaque 255 and the setting; applyTransparency takes a
    // changed setting as it stands.
    EXPECT_EQ(view.opacity, 255);
    collectors().onCommand(cmd::CollectorTransparent);
    EXPECT_EQ(view.opacity, 120);
    settings_.collectorTrans = 200;
    collectors().applyTransparency();
    EXPECT_EQ(view.opacity, 200);
}

TEST_F(CollectorTest, OpenSelectedTextAndCursorLine) {
    FakeCollectorView& view = window();
    view.setText(CollectorPage::Text,
                 "Cats => http://cats.test/\r\n  www.dogs.test  \r\nplain words\r\n");
    view.showPage(CollectorPage::Text);

    expectMessage(ids::SelectTextFirst);
    collectors().onCommand(cmd::CollectorOpenSelected);
    view.select(CollectorPage::Text, "  www.dogs.test  ");
    collectors().onCommand(cmd::CollectorOpenSelected);
    view.select(CollectorPage::Text, "plain words");
    expectMessage(ids::NotValidUrl);
    collectors().onCommand(cmd::CollectorOpenSelected);

    view.select(CollectorPage::Text, 2, 2);  // the caret in the link's text
    // The caret inside "Cats" opens the link's address from the cursor line; a double-click on the
    // Script page opens nothing.
    collectors().onDoubleClick(CollectorPage::Text);
    collectors().onDoubleClick(CollectorPage::Script);  // no double-click action there
    view.select(CollectorPage::Text, "plain");
    expectMessage(ids::NotValidUrl);
    // The cursor line of a selection inside "plain words" is no address, so NotValidUrl is shown.
    collectors().onCommand(cmd::CollectorOpenCursorLine);

    EXPECT_EQ(opened_, (std::vector<std::string>{"www.dogs.test", "http://cats.test/"}));
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

TEST_F(CollectorTest, RunSelectedScriptTakesTheScriptPageWhicheverIsShown) {
    page_.setLocation("http://page.test/", "Page");
    FakeCollectorView& view = window();
    view.setText(CollectorPage::Script,
                 "notes\r\n<script language=\"JavaScript\">document.title='x'</script>\r\n");
    view.showPage(CollectorPage::Text);

    expectMessage(ids::SelectScriptFirst);
    // Text is in front, but the command still reads the Script page's selection, and there is none
    // yet.
    collectors().onCommand(cmd::CollectorRunScript);
    EXPECT_TRUE(page_.scripts().empty());

    view.select(CollectorPage::Script,
                "<script language=\"JavaScript\">document.title='x'</script>");
    collectors().onCommand(cmd::CollectorRunScript);
    ASSERT_EQ(page_.scripts().size(), 1u);
    // The script passed to the page starts with its body, so the opening tag is removed.
    EXPECT_EQ(page_.scripts()[0].find("document.title='x'"), 0u);

    view.select(CollectorPage::Script, "notes");
    expectMessage(ids::ScriptContentError);
    // A selection with no script element is refused and nothing runs.
    collectors().onCommand(cmd::CollectorRunScript);
    EXPECT_EQ(page_.scripts().size(), 1u);
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

TEST_F(CollectorTest, DropsBecomeTextLinesOrImageSaves) {
    settings_.outputSaveTime = 0;
    settings_.collectorAddtoBottom = 1;
    FakeCollectorView& view = window();
    collectors().onDrop(CollectorDrop{"http://cats.test/", true, "Cute cats", {}});
    collectors().onDrop(CollectorDrop{"http://untitled.test/", true, "", {}});
    collectors().onDrop(CollectorDrop{"some text", false, "", {}});
    // A link becomes "title => address", with the address as title when none is given, plain text
    // stays as is, and each drop ends with a blank line; collectorAddtoBottom keeps them in drop
    // order.
    EXPECT_EQ(view.text(CollectorPage::Text),
              "Cute cats => http://cats.test/\r\n\r\n"
              "http://untitled.test/ => http://untitled.test/\r\n\r\n"
              "some text\r\n\r\n");

    collectors().onDrop(CollectorDrop{"", false, "", {"/tmp/cat[1].jpg", "/tmp/other.jpg"}});
    // Of the dropped files only the first is passed to saveImage.
    EXPECT_EQ(images_, std::vector<std::string>{"/tmp/cat[1].jpg"});
    expectMessage(ids::NoDroppedImage);
    // An empty drop has no image and is answered with NoDroppedImage.
    collectors().onDrop(CollectorDrop{});
    EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
}

// chooseDrop ranks the offered targets itself, whatever their listed order, and returns a route
// with the target to fetch.
TEST(CollectorDropTest, LinksAndTextGoBeforeTheImageRoute) {
    using Route = CCollectors::DropRoute;
    const struct {
        const char* name;
        std::vector<std::string> offered;
        Route route;
        std::string target;
    } cases[] = {
        {"image inside a link",
         {"image/png", "text/uri-list", "_NETSCAPE_URL", "text/plain"},
         Route::Link,
         "_NETSCAPE_URL"},
        {"image with text",
         {"image/png", "text/uri-list", "UTF8_STRING"},
         Route::Text,
         "UTF8_STRING"},
        {"selected text", {"text/html", "text/plain"}, Route::Text, "text/plain"},
        {"image alone", {"image/png", "text/uri-list"}, Route::Image, "text/uri-list"},
        {"files", {"text/uri-list"}, Route::Files, "text/uri-list"},
        {"nothing usable", {"text/html", "image/png"}, Route::None, ""},
    };
    for (const auto& c : cases) {
        // _NETSCAPE_URL makes a link even over an image; UTF8_STRING or text/plain makes text
        // before the image route; an image with text/uri-list goes the image way through that
        // list; text/uri-list alone means files; text/html with an image gives None with an empty
        // target.
        const CCollectors::DropChoice choice = CCollectors::chooseDrop(c.offered);
        EXPECT_EQ(choice.route, c.route) << c.name;
        EXPECT_EQ(choice.target, c.target) << c.name;
    }
}

}  // namespace
}  // namespace velvane
