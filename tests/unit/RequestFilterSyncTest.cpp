/*
 * Tests RequestFilterSync, which turns filter lists and settings into a FilterState message
 * broadcast to extensions. Changes are collected and sent by posted work, only when the state
 * differs from what was last sent. A starting extension process gets the state in its start data.
 * The fixture records each collector line as its kind followed by its text.
 */
#include "filters/RequestFilterSync.h"

#include <gtest/gtest.h>

#include "app/settings/AppSettings.h"
#include "fake/FakeExtensionBroadcast.h"
#include "fake/FakeScheduler.h"

namespace velvane {
namespace {

class RequestFilterSyncTest : public ::testing::Test {
  protected:
    RequestFilterSyncTest() {
        sync_.hooks().addCollectorLine = [this](const std::string& text, int kind) {
            lines_.push_back(std::to_string(kind) + " " + text);
        };
    }

    // Decodes the most recent FilterState broadcast, and fails the test if none was sent.
    FilterState lastSent() const {
        const auto payload = extensions_.last(FilterStateMessage::kName);
        EXPECT_TRUE(payload);
        return payload ? FilterStateMessage::decode(*payload) : FilterState{};
    }

    AppSettings settings_;
    FakeExtensionBroadcast extensions_;
    FakeScheduler scheduler_;
    // Declared after the objects it refers to, so those are built before it.
    RequestFilterSync sync_{extensions_, scheduler_, settings_};
    std::vector<std::string> lines_;
};

TEST_F(RequestFilterSyncTest, ChangesOfOnePassGoOutOnceWithTheSettingsAsTheyAreAfterIt) {
    scheduler_.runPosted();
    EXPECT_TRUE(extensions_.messages().empty());

    // The lists arrive before the collector settings are read, in the same pass.
    sync_.update({"*/ads/*"}, {"*/ads/ok*"});
    settings_.outputSaveUrlFilter = 1;
    sync_.registerFilter();
    EXPECT_TRUE(extensions_.messages().empty());
    scheduler_.runPosted();
    ASSERT_EQ(extensions_.count(FilterStateMessage::kName), 1u);
    FilterState expected;
    expected.contentFilterOn = true;
    expected.recordContentEvents = true;
    expected.contentFilter = {"*/ads/*"};
    expected.contentUnfilter = {"*/ads/ok*"};
    EXPECT_EQ(lastSent(), expected);
    EXPECT_TRUE(sync_.registered());

    // Nothing changed: nothing is sent again.
    sync_.update({"*/ads/*"}, {"*/ads/ok*"});
    scheduler_.runPosted();
    EXPECT_EQ(extensions_.count(FilterStateMessage::kName), 1u);
}

TEST_F(RequestFilterSyncTest, AStartingProcessGetsTheListsInItsStartData) {
    int wanted = 0;
    // An update made while the lists are being asked for ends up in the start data.
    sync_.hooks().listsWanted = [&] {
        if (++wanted == 1) sync_.update({"*/ads/*"}, {});
    };
    const auto start = extensions_.startProcess();
    ASSERT_TRUE(start.contains(FilterStateMessage::kName));
    EXPECT_EQ(FilterStateMessage::decode(start.at(FilterStateMessage::kName)).contentFilter,
              std::vector<std::string>{"*/ads/*"});
    // The posted send finds nothing new; a later process starts from the same state.
    scheduler_.runPosted();
    extensions_.startProcess();
    EXPECT_EQ(wanted, 2);
    EXPECT_EQ(extensions_.count(FilterStateMessage::kName), 1u);
}

TEST_F(RequestFilterSyncTest, SwitchesDecideRegistrationContentTestAndEvents) {
    struct Case {
        int useUrlFilter, useDialogFilter, outputSaveUrlFilter;
        bool registered, contentOn, record;
    };
    const Case cases[] = {
        {1, 1, 0, true, true, false},   {1, 0, 1, true, true, true},
        {0, 1, 1, true, false, false},  {0, 0, 1, false, false, false},
        {0, 0, 0, false, false, false},
    };
    sync_.update({"*ads*"}, {});
    for (const Case& c : cases) {
        settings_.useUrlFilter = c.useUrlFilter;
        settings_.useDialogFilter = c.useDialogFilter;
        settings_.outputSaveUrlFilter = c.outputSaveUrlFilter;
        sync_.registerFilter();
        scheduler_.runPosted();
        const FilterState sent = lastSent();
        EXPECT_EQ(sync_.registered(), c.registered) << c.useUrlFilter << c.useDialogFilter;
        EXPECT_EQ(sent.contentFilterOn, c.contentOn) << c.useUrlFilter << c.useDialogFilter;
        EXPECT_EQ(sent.recordContentEvents, c.record) << c.outputSaveUrlFilter;
        // The lists stay with the extensions for vbIsAdContent, registered or not.
        EXPECT_EQ(sent.contentFilter, std::vector<std::string>{"*ads*"});
    }
}

// The address is lowercased, and lines are added only while outputSaveUrlFilter is on.
TEST_F(RequestFilterSyncTest, FilterEventsBecomeContentLinesWhileOutputSaveUrlFilterIsOn) {
    settings_.outputSaveUrlFilter = 1;
    sync_.onContentFiltered("http://ADS.test/Banner.gif");
    settings_.outputSaveUrlFilter = 0;
    sync_.onContentFiltered("http://ads.test/late.gif");
    EXPECT_EQ(lines_, std::vector<std::string>{"15 Content Filter => http://ads.test/banner.gif"});
}

// The sync object is destroyed before its posted work runs, so neither that work nor a starting
// process sends anything.
TEST(RequestFilterSyncLifeTest, WorkPostedByAnObjectGoneSinceDoesNothing) {
    AppSettings settings;
    FakeExtensionBroadcast extensions;
    FakeScheduler scheduler;
    {
        RequestFilterSync sync(extensions, scheduler, settings);
        sync.update({"*ads*"}, {});
    }
    scheduler.runPosted();
    extensions.startProcess();
    EXPECT_TRUE(extensions.messages().empty());
}

}  // namespace
}  // namespace velvane
