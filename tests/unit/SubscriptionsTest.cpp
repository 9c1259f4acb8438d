// The owner of the filter subscriptions on the fake platform: adding, fetching and copying lists,
// keeping the previous copy when an update goes wrong, the schedule, removing, and the image that
// goes to the web processes.
#include "filters/subscriptions/CSubscriptions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "IniTestFolder.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "filters/RequestFilterSync.h"
#include "filters/match/FilterImage.h"
#include "filters/match/FilterStateMessage.h"
#include "filters/subscriptions/SubscriptionStore.h"
#include "filters/subscriptions/SubscriptionsPageModel.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {
namespace {

// One network rule, one hiding rule and one skipped $csp rule, so the counts the tests expect for
// this list are 1/1/1.
constexpr const char* kAdsList =
    "[Adblock Plus 2.0]\n! Title: Ads\n||ads.example^\n##.banner\n"
    "||x.example^$csp=script-src 'none'\n";
constexpr const char* kAdsAddress = "https://lists.example/ads.txt";

// Members are built in declaration order, so owner_ is made from the fake platform, settings and
// sync that come before it, and now_ is read from the fake clock once.
class SubscriptionsTest : public ::testing::Test {
  protected:
    // The constructor body runs after owner_ is made, but before any test calls load.
    SubscriptionsTest() { IniTestFolder::put(folder_.file("suffixes.dat"), "com\nexample\n"); }

    // Each call makes a fresh owner over the same folder, so replacing owner_ acts as a program
    // restart; imageChanged counts each new image.
    std::unique_ptr<CSubscriptions> makeOwner() {
        auto owner =
            std::make_unique<CSubscriptions>(services_, settings_, folder_.path() + "/", sync_);
        owner->setPublicSuffixFile(folder_.file("suffixes.dat"));
        owner->hooks.imageChanged = [this] { ++imageChanges_; };
        return owner;
    }
    CSubscriptions& owner() { return *owner_; }

    // What the web processes were told last.
    FilterState sent() {
        // Runs the posted tasks first so a message still queued reaches the fake extensions before
        // the last one is decoded.
        platform_.scheduler.runPosted();
        const auto payload = platform_.extensions.last(FilterStateMessage::kName);
        return payload ? FilterStateMessage::decode(*payload) : FilterState{};
    }
    const Subscription& entry(std::size_t i) { return owner().subscriptions().at(i); }
    std::string copyOf(std::size_t i) { return folder_.file("Subscriptions/" + entry(i).fileName); }
    std::string imagePath() const { return folder_.file("Subscriptions/filters.bin"); }
    // addAddress gives back error text, so an empty result means the address was taken; the answer
    // and the background run finish the fetch and the compile.
    void addAds() {
        ASSERT_FALSE(owner().addAddress(kAdsAddress));
        platform_.listFetcher.answer(kAdsList);
        platform_.background.runAll();
    }
    void store(std::vector<Subscription> list) {
        // Each empty name gets the next free one from the list as filled so far, so the first
        // becomes list1.txt and the second list2.txt.
        for (Subscription& subscription : list)
            if (subscription.fileName.empty())
                subscription.fileName = SubscriptionStore::freeFileName(list);
        ASSERT_TRUE(SubscriptionStore(folder_.path() + "/").save(list));
    }

    IniTestFolder folder_;
    FakePlatform platform_;
    FakeFrameView frame_;
    PlatformServices services_ = platform_.services(frame_);
    AppSettings settings_;
    RequestFilterSync sync_{platform_.extensions, platform_.scheduler, settings_};
    int imageChanges_ = 0;
    std::unique_ptr<CSubscriptions> owner_ = makeOwner();
    const std::int64_t now_ = platform_.clock.epochSeconds();
};

TEST_F(SubscriptionsTest, AnAddedAddressIsFetchedCompiledAndHandedToEveryWebProcess) {
    owner().load();
    // The surrounding spaces are dropped before the fetch is asked for.
    ASSERT_FALSE(owner().addAddress(" https://lists.example/ads.txt "));
    ASSERT_EQ(platform_.listFetcher.waiting(), 1u);
    const ListFetchRequest& request = platform_.listFetcher.request(0);
    EXPECT_EQ(request.address, kAdsAddress);
    EXPECT_EQ(request.maxBytes, CSubscriptions::kMaxListBytes);
    EXPECT_GT(request.timeoutSeconds, 0);
    // The entry counts as updating while its fetch is pending.
    EXPECT_TRUE(owner().isUpdating(entry(0).fileName));

    platform_.listFetcher.answer(kAdsList);
    platform_.background.runAll();
    EXPECT_EQ(entry(0).title, "Ads");
    EXPECT_EQ(entry(0).lastUpdate, now_);
    EXPECT_EQ(entry(0).networkRules, 1u);
    EXPECT_EQ(entry(0).cosmeticRules, 1u);
    EXPECT_EQ(entry(0).skippedRules, 1u);
    ASSERT_EQ(owner().skippedSamples(entry(0).fileName).size(), 1u);
    EXPECT_NE(owner().skippedSamples(entry(0).fileName)[0].find("x.example"), std::string::npos);
    EXPECT_EQ(IniTestFolder::get(copyOf(0)), kAdsList);
    ASSERT_TRUE(owner().image());
    EXPECT_EQ(imageChanges_, 1);
    EXPECT_EQ(frame_.statusText, str(ids::SubscriptionsUpdated));

    FilterState state = sent();
    EXPECT_EQ(state.subscriptionImage, imagePath());
    EXPECT_EQ(state.subscriptionGeneration, owner().generation());
    // A process starting later gets the same image with its start data.
    const auto start = platform_.extensions.startProcess();
    EXPECT_EQ(FilterStateMessage::decode(start.at(FilterStateMessage::kName)).subscriptionImage,
              imagePath());

    // Kept in the file with the counts.
    const auto stored = SubscriptionStore(folder_.path() + "/").load();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].networkRules, 1u);
    EXPECT_EQ(stored[0].source, kAdsAddress);

    // An update writes a new image under a new generation.
    owner().update(entry(0).fileName);
    platform_.listFetcher.answer("||ads.example^\n||more.example^\n");
    platform_.background.runAll();
    EXPECT_EQ(entry(0).networkRules, 2u);
    EXPECT_EQ(entry(0).title, "Ads");  // a list without a title keeps the one it had
    EXPECT_EQ(sent().subscriptionGeneration, state.subscriptionGeneration + 1);
}

// Every case moves the clock on by five seconds, so lastAttempt follows the clock while
// lastUpdate, the copy and the generation stay as the good update left them.
TEST_F(SubscriptionsTest, AFailedPartialOrRefusedUpdateKeepsThePreviousCopy) {
    owner().load();
    addAds();
    const std::uint64_t generation = owner().generation();
    struct Case {
        const char* what;
        std::optional<ListFetchResult> failure;  // none: the fetch brings body
        std::string body;
        std::string error;  // what the entry shows
    };
    const Case cases[] = {
        {"cut off half-way", ListFetchResult{ListFetchOutcome::Failed, "connection reset"},
         "[Adblock Plus 2.0]\n||ads.exa",
         replaceAll(str(ids::SubscriptionDownloadFailedBecause), "%1", "connection reset")},
        {"refused as too large", ListFetchResult{ListFetchOutcome::TooLarge, {}}, "||a^\n",
         replaceAll(str(ids::SubscriptionTooLarge), "%1", "30")},
        {"a server error", ListFetchResult{ListFetchOutcome::HttpStatus, "503"}, "",
         replaceAll(str(ids::SubscriptionServerAnswered), "%1", "503")},
        {"a login page", std::nullopt, "  <html><body>Sign in</body></html>",
         str(ids::SubscriptionWebPage)},
        {"an empty answer", std::nullopt, "", str(ids::SubscriptionListEmpty)},
        {"text without rules", std::nullopt, "! only a comment\n", str(ids::SubscriptionNoRules)},
        {"binary", std::nullopt, std::string("||a.example^\n\0\1", 15),
         str(ids::SubscriptionNotText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform_.clock.advanceMs(5000);
        owner().update(entry(0).fileName);
        // A failure may come with part of a body, as a cut-off download does.
        if (c.failure)
            platform_.listFetcher.fail(*c.failure, c.body);
        else
            platform_.listFetcher.answer(c.body);
        platform_.background.runAll();
        EXPECT_EQ(IniTestFolder::get(copyOf(0)), kAdsList);
        EXPECT_EQ(entry(0).error, c.error);
        EXPECT_EQ(entry(0).lastUpdate, now_);
        EXPECT_EQ(entry(0).lastAttempt, platform_.clock.epochSeconds());
        EXPECT_EQ(owner().generation(), generation);
        // A refused update leaves no .part file behind.
        EXPECT_FALSE(IniTestFolder::get(copyOf(0) + ".part"));
        EXPECT_EQ(frame_.statusText, replaceAll(str(ids::SubscriptionsFailed), "%1", "1"));
    }
    // The next good update clears the error.
    owner().update(entry(0).fileName);
    platform_.listFetcher.answer(kAdsList);
    platform_.background.runAll();
    EXPECT_EQ(entry(0).error, "");
}

// Refusals return error text and add nothing: a non-http scheme, an address without a host, a
// missing file and a folder; a second copy of an address already added is refused with its own
// message.
TEST_F(SubscriptionsTest, AddingRefusesOtherSchemesDuplicatesAndUnreadableFiles) {
    owner().load();
    EXPECT_TRUE(owner().addAddress("ftp://lists.example/ads.txt"));
    EXPECT_TRUE(owner().addAddress("https://"));
    EXPECT_TRUE(owner().addAddress("javascript:alert(1)"));
    EXPECT_TRUE(owner().addFile(folder_.file("missing.txt")));
    EXPECT_TRUE(owner().addFile(folder_.path()));
    EXPECT_TRUE(owner().subscriptions().empty());
    EXPECT_FALSE(owner().addAddress(kAdsAddress));
    EXPECT_EQ(owner().addAddress(kAdsAddress), str(ids::SubscriptionAlreadyAdded));
    EXPECT_EQ(owner().subscriptions().size(), 1u);
}

// Local files are read without the list fetcher and pass the same text checks; a refused file
// still becomes an entry, with the error, no copy and lastUpdate 0.
TEST_F(SubscriptionsTest, ALocalFileIsCopiedWithTheSameChecks) {
    owner().load();
    IniTestFolder::put(folder_.file("mine.txt"), "||tracker.example^\n");
    IniTestFolder::put(folder_.file("page.html"), "<!doctype html><p>no list</p>");
    ASSERT_FALSE(owner().addFile(folder_.file("mine.txt")));
    ASSERT_FALSE(owner().addFile(folder_.file("page.html")));
    platform_.background.runAll();
    EXPECT_TRUE(platform_.listFetcher.asked().empty());
    EXPECT_EQ(entry(0).title, "mine.txt");
    EXPECT_EQ(IniTestFolder::get(copyOf(0)), "||tracker.example^\n");
    EXPECT_EQ(entry(0).networkRules, 1u);
    EXPECT_EQ(entry(1).error, str(ids::SubscriptionWebPage));
    EXPECT_EQ(entry(1).lastUpdate, 0);
    EXPECT_FALSE(IniTestFolder::get(copyOf(1)));
    // The source file is left as it was.
    EXPECT_TRUE(IniTestFolder::get(folder_.file("mine.txt")));
}

TEST_F(SubscriptionsTest, TheScheduleFetchesOnlyOldEnabledAddressesOneAfterAnother) {
    const std::int64_t day = CSubscriptions::kDaySeconds;
    // The last two fields are lastUpdate and lastAttempt: old and never are due, fresh is too
    // recent, off is disabled, file is no address, and failed lately was tried a minute ago.
    store({
        {"old", "https://a.example/old.txt", "", true, now_ - 5 * day, now_ - 5 * day},
        {"fresh", "https://a.example/fresh.txt", "", true, now_ - day, now_ - day},
        {"off", "https://a.example/off.txt", "", false, now_ - 9 * day, now_ - 9 * day},
        {"file", "/home/me/list.txt", "", true, now_ - 9 * day, now_ - 9 * day},
        {"failed lately", "https://a.example/failed.txt", "", true, now_ - 9 * day, now_ - 60},
        {"never", "https://a.example/never.txt", "", true, 0, 0},
    });
    owner().load();
    // Only one fetch runs at a time; the next is asked for when the previous one ends.
    EXPECT_EQ(platform_.listFetcher.asked(), std::vector<std::string>{"https://a.example/old.txt"});
    platform_.listFetcher.fail({ListFetchOutcome::Failed, "offline"});
    EXPECT_EQ(platform_.listFetcher.asked().back(), "https://a.example/never.txt");
    platform_.listFetcher.fail({ListFetchOutcome::Failed, "offline"});
    EXPECT_EQ(platform_.listFetcher.waiting(), 0u);

    // The slow timer looks again: the failed ones rest for a while, then are tried again.
    platform_.scheduler.advance(CSubscriptions::kCheckPeriodMs);
    EXPECT_EQ(platform_.listFetcher.asked().size(), 2u);
    platform_.scheduler.advance(CSubscriptions::kRetrySeconds * 1000);
    EXPECT_EQ(platform_.listFetcher.waiting(), 1u);
    EXPECT_EQ(platform_.listFetcher.asked().size(), 3u);
}

// With zero days the timer fetches nothing even after four check periods, while the command
// fetches every address list, the disabled one included, one after another.
TEST_F(SubscriptionsTest, ZeroDaysNeverFetchesByItselfButTheCommandFetchesAll) {
    settings_.subscriptionUpdateDays = 0;
    store({{"old", "https://a.example/old.txt", "", true, 0, 0},
           {"off", "https://a.example/off.txt", "", false, 0, 0}});
    CommandTable commands;
    owner().registerCommands(commands);
    owner().load();
    platform_.scheduler.advance(CSubscriptions::kCheckPeriodMs * 4);
    EXPECT_TRUE(platform_.listFetcher.asked().empty());
    EXPECT_TRUE(commands.execute(cmd::UpdateFilterSubscriptions));
    platform_.listFetcher.fail({ListFetchOutcome::Failed, "offline"});
    EXPECT_EQ(platform_.listFetcher.asked(),
              (std::vector<std::string>{"https://a.example/old.txt", "https://a.example/off.txt"}));
}

TEST_F(SubscriptionsTest, RemovingDeletesTheCopyAndRebuildsTheImage) {
    owner().load();
    addAds();
    IniTestFolder::put(folder_.file("mine.txt"), "||tracker.example^\n");
    ASSERT_FALSE(owner().addFile(folder_.file("mine.txt")));
    platform_.background.runAll();
    const std::string first = copyOf(0);
    const std::uint64_t generation = owner().generation();

    owner().remove(entry(0).fileName);
    platform_.background.runAll();
    // Removing deletes the copy and builds a new image from what is left, under the next
    // generation.
    EXPECT_FALSE(IniTestFolder::get(first));
    EXPECT_EQ(owner().subscriptions().size(), 1u);
    EXPECT_EQ(owner().generation(), generation + 1);
    EXPECT_EQ(sent().subscriptionImage, imagePath());

    // Switching the last one off leaves the web processes without an image.
    owner().setEnabled(entry(0).fileName, false);
    // The remaining list is disabled, not removed, so it stays in the file while no image is built
    // or sent.
    EXPECT_FALSE(owner().image());
    FilterState state = sent();
    EXPECT_EQ(state.subscriptionImage, "");
    EXPECT_EQ(state.subscriptionGeneration, generation + 2);
    EXPECT_EQ(SubscriptionStore(folder_.path() + "/").load().size(), 1u);
}

// After a restart the image on disk is used as it is; after one byte in its middle is changed, the
// next start compiles it again and sends the new image.
TEST_F(SubscriptionsTest, AStartMapsTheImageItBuiltAndCompilesADamagedOneAgain) {
    owner().load();
    addAds();
    struct stat before {};
    // The inode is taken before the restart to compare with the one after it.
    ASSERT_EQ(::stat(imagePath().c_str(), &before), 0);

    owner_ = makeOwner();
    owner().load();
    platform_.background.runAll();
    ASSERT_TRUE(owner().image());
    EXPECT_EQ(owner().skippedSamples(entry(0).fileName).size(), 1u);
    struct stat after {};
    ASSERT_EQ(::stat(imagePath().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // taken as it was, not written again

    std::string bytes = *IniTestFolder::get(imagePath());
    bytes[bytes.size() / 2] ^= 0x5A;
    IniTestFolder::put(imagePath(), bytes);
    owner_ = makeOwner();
    owner().load();
    platform_.background.runAll();
    ASSERT_TRUE(owner().image());
    EXPECT_NE(*IniTestFolder::get(imagePath()), bytes);
    EXPECT_EQ(sent().subscriptionImage, imagePath());
}

// The answer that arrives after the remove is thrown away: no entry, copy, .part file or image
// remains.
TEST_F(SubscriptionsTest, AListRemovedWhileItIsFetchedLeavesNothingBehind) {
    owner().load();
    ASSERT_FALSE(owner().addAddress(kAdsAddress));
    const std::string copy = copyOf(0);
    owner().remove(entry(0).fileName);
    platform_.listFetcher.answer(kAdsList);
    platform_.background.runAll();
    EXPECT_TRUE(owner().subscriptions().empty());
    EXPECT_FALSE(IniTestFolder::get(copy));
    EXPECT_FALSE(IniTestFolder::get(copy + ".part"));
    EXPECT_FALSE(owner().image());
}

// ---- the option page

TEST_F(SubscriptionsTest, ThePageAsksForAddressesShowsRowsAndKeepsTheInterval) {
    // The option page adds through dialogs, shows rows as formatted strings and checks the update
    // interval before storing it.
    owner().load();
    SubscriptionsPageModel page(settings_, owner(), platform_.dialogs);
    int changes = 0;
    page.changed = [&] { ++changes; };

    platform_.dialogs.answerInput(std::string("ftp://lists.example/ads.txt"));
    // The message box answer is queued for the refusal of the ftp address; a cancelled input adds
    // nothing either.
    platform_.dialogs.answerMessageBox(MessageBox::IdOk, "http or https");
    EXPECT_FALSE(page.askAddress());
    platform_.dialogs.answerInput(std::nullopt);
    EXPECT_FALSE(page.askAddress());
    EXPECT_TRUE(owner().subscriptions().empty());

    // A suggestion is added by its index, and until the fetch ends the row shows the updating and
    // never-updated texts.
    ASSERT_TRUE(page.addSuggestion(0));
    EXPECT_EQ(entry(0).source, SubscriptionsPageModel::suggestions()[0].address);
    EXPECT_EQ(page.rows().at(0).error, str(ids::SubscriptionUpdatingNow));
    EXPECT_EQ(page.rows().at(0).lastUpdate, str(ids::SubscriptionNeverUpdated));
    platform_.listFetcher.answer(kAdsList);
    platform_.background.runAll();
    EXPECT_GT(changes, 0);
    const auto row = page.rows().at(0);
    EXPECT_EQ(row.title, "Ads");
    EXPECT_EQ(row.network + "/" + row.hiding + "/" + row.skipped, "1/1/1");
    EXPECT_EQ(row.error, "");
    EXPECT_EQ(page.skippedSamples(0).size(), 1u);
    // An index past the rows gives no samples.
    EXPECT_TRUE(page.skippedSamples(5).empty());

    struct Case {
        const char* text;
        bool valid;
    };
    // validate() is false when the text is accepted: 7 and 0 pass, while -1, 366 and a word are
    // refused.
    for (const Case c : {Case{"7", true}, Case{"0", true}, Case{"-1", false}, Case{"366", false},
                         Case{"soon", false}}) {
        page.setUpdateDaysText(c.text);
        EXPECT_EQ(!page.validate(), c.valid) << c.text;
    }
    page.setUpdateDaysText("7");
    AppSettings edited = settings_;
    // store writes the interval into the settings it is given, here a copy.
    page.store(edited);
    EXPECT_EQ(edited.subscriptionUpdateDays, 7);
    // Every dialog the page opened was one queued above.
    EXPECT_EQ(platform_.dialogs.unexpectedCount(), 0u);
}

}  // namespace
}  // namespace velvane
