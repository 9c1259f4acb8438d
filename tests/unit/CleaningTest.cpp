// Cleaning of browsing traces: the kinds in their fixed order, the Clean All choice and what
// is written, the exit's cleaning, and kinds that cannot run now.
#include <gtest/gtest.h>

#include "IniTestFolder.h"
#include "app/settings/AppSettings.h"
#include "app/settings/SettingsStore.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "tools/CCleaning.h"
#include "tools/CleanAllModel.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {
namespace {

// Each cleaning operation is replaced by a recorder that appends the kind's name to ran_, so tests
// see which kinds ran and in what order, and Clean All's dialog is answered through answerDialog.
class CleaningTest : public ::testing::Test {
  protected:
    CleaningTest()
        : services_(platform_.services(frame_)),
          cleaning_(services_, settings_, folder_.file("VelvaneBrowser.ini")) {
        auto record = [this](const char* name) { return [this, name] { ran_.push_back(name); }; };
        // One engine operation serves both cache and cookies; waited_ keeps whether the last call
        // asked to wait.
        cleaning_.operations.engineData = [this](CCleaning::EngineData which, bool wait) {
            ran_.push_back(which == CCleaning::EngineData::Cache ? "cache" : "cookies");
            waited_ = wait;
            return true;
        };
        cleaning_.operations.formData = record("form data");
        cleaning_.operations.history = record("history");
        cleaning_.operations.typedAddress = record("typed addresses");
        // Typed keywords are set through pending; a null there makes that kind unable to run, as a
        // later test shows.
        cleaning_.pending.typedSearch = record("typed keywords");
        cleaning_.operations.undoClose = record("undo close");
        cleaning_.registerCommands(commands_);
    }

    // The dialog leaves the boxes of mask checked, or cancels.
    void answerDialog(std::optional<int> mask) {
        cleaning_.dialog = [this, mask](CleanAllModel& model) {
            // Records the mask the dialog opened with; a null mask answers as Cancel.
            shownMask_ = model.mask();
            if (!mask) return false;
            model.selectNone();
            for (CleanKind kind : kindsOfMask(*mask)) model.setChecked(kind, true);
            return true;
        };
    }
    int storedMask() const {
        return SettingsStore(folder_.file("VelvaneBrowser.ini"))
            .readInt("Settings", "CleanAllMode", -1);
    }

    // Members initialise in declaration order, so platform_, frame_, folder_ and settings_ must
    // stay above services_ and cleaning_, which the constructor builds from them.
    IniTestFolder folder_;
    FakePlatform platform_;
    FakeFrameView frame_;
    PlatformServices services_;
    AppSettings settings_;
    CommandTable commands_;
    CCleaning cleaning_;
    std::vector<std::string> ran_;
    bool waited_ = false;
    int shownMask_ = -1;
};

TEST_F(CleaningTest, CleanAllRunsTheCheckedKindsInTheirOrderAndKeepsTheChoice) {
    struct Case {
        int startMask;
        std::optional<int> chosen;
        std::vector<std::string> ran;
        int stored;  // -1: nothing written
    };
    // As the runs show, 5 selects cache and cookies and 64 | 2 selects history and undo close. A
    // choice equal to the start mask, or a cancel, writes nothing; a new choice, even 0, is stored
    // and copied into settings_.
    const Case cases[] = {
        {127,
         127,
         {"cache", "cookies", "form data", "history", "typed addresses", "typed keywords",
          "undo close"},
         -1},
        {5, 5, {"cache", "cookies"}, -1},
        {127, 0, {}, 0},
        {127, 64 | 2, {"history", "undo close"}, 66},
        {127, std::nullopt, {}, -1},
    };
    for (const Case& c : cases) {
        settings_.cleanAllMode = c.startMask;
        // Removed each round so storedMask sees only this case's write.
        std::filesystem::remove(folder_.file("VelvaneBrowser.ini"));
        ran_.clear();
        answerDialog(c.chosen);
        EXPECT_TRUE(commands_.execute(cmd::CleanAll));
        EXPECT_EQ(shownMask_, c.startMask);
        EXPECT_EQ(ran_, c.ran) << c.startMask;
        EXPECT_EQ(storedMask(), c.stored) << c.startMask;
        EXPECT_EQ(settings_.cleanAllMode, c.stored == -1 ? c.startMask : c.stored);
    }
    // No case, not even an empty choice, showed a message box.
    EXPECT_TRUE(platform_.dialogs.messages().empty());
}

TEST_F(CleaningTest, SingleCommandsCleanOneKindOfTheEngine) {
    commands_.execute(cmd::CleanCookies);
    commands_.execute(cmd::CleanCache);
    EXPECT_EQ(ran_, (std::vector<std::string>{"cookies", "cache"}));
    // Single commands do not wait for the engine and leave the status bar empty.
    EXPECT_FALSE(waited_);
    EXPECT_TRUE(frame_.statusText.empty());
}

TEST_F(CleaningTest, TheExitCleansItsKindsAndWaitsForTheEngine) {
    settings_.closeCleanUndoClose = 1;
    settings_.closeCleanCookies = 1;
    cleaning_.cleanAtClose();
    // Only the kinds switched on run, cookies before undo close, and the exit asks the engine to
    // wait.
    EXPECT_EQ(ran_, (std::vector<std::string>{"cookies", "undo close"}));
    EXPECT_TRUE(waited_);
}

TEST_F(CleaningTest, AKindThatCannotRunIsNamedAndTheOthersStillRun) {
    cleaning_.pending.typedSearch = nullptr;
    cleaning_.operations.history = [] { throw std::runtime_error("locked"); };
    // 2 | 32 | 64 asks for history, typed keywords and undo close. The throwing history and the
    // null typed-keyword operation are skipped, undo close still runs, clean returns only what
    // ran, and the status bar names both kinds that did not.
    const auto ran = cleaning_.clean(kindsOfMask(2 | 32 | 64));
    EXPECT_EQ(ran, std::vector<CleanKind>{CleanKind::UndoClose});
    EXPECT_EQ(ran_, std::vector<std::string>{"undo close"});
    EXPECT_NE(frame_.statusText.find("Clean History"), std::string::npos) << frame_.statusText;
    EXPECT_NE(frame_.statusText.find("Clean Typed Search Keyword"), std::string::npos);
}

}  // namespace
}  // namespace velvane
