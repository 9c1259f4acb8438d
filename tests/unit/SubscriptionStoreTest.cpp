// The subscriptions' file, their copies compiled into one image, and the checks a downloaded list
// must pass before it replaces the copy in use.
#include <gtest/gtest.h>

#include <vector>

#include "IniTestFolder.h"
#include "filters/match/FilterImage.h"
#include "filters/match/NetworkFilter.h"
#include "filters/subscriptions/SubscriptionImageBuild.h"
#include "filters/subscriptions/SubscriptionStore.h"

namespace velvane {
namespace {

// The subscriptions file keeps every field across save and load; after that, a hand-written file
// whose copy name leads out of the folder loses that entry on load.
TEST(SubscriptionStoreTest, KeepsEverySubscriptionAndRefusesForeignCopyNames) {
    IniTestFolder folder;
    const SubscriptionStore store(folder.path() + "/");
    std::vector<Subscription> subscriptions(2);
    subscriptions[0] = {"Ads",       "https://lists.example/ads.txt",
                        "list1.txt", true,
                        1700000000,  1700000100,
                        50000,       20000,
                        12,          ""};
    subscriptions[1] = {"Mine", "/home/me/mine.txt", "list2.txt", false, 0, 0, 0, 0, 0, "no rules"};
    ASSERT_TRUE(store.save(subscriptions));
    const std::vector<Subscription> loaded = store.load();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].title, "Ads");
    // An http or https source counts as an address; a local path does not.
    EXPECT_TRUE(loaded[0].isAddress());
    EXPECT_EQ(loaded[0].lastUpdate, 1700000000);
    EXPECT_EQ(loaded[0].cosmeticRules, 20000u);
    EXPECT_FALSE(loaded[1].enabled);
    EXPECT_FALSE(loaded[1].isAddress());
    EXPECT_EQ(loaded[1].error, "no rules");
    // list1.txt and list2.txt are taken, so the next free copy name is list3.txt.
    EXPECT_EQ(SubscriptionStore::freeFileName(loaded), "list3.txt");

    // A copy name read from the file never leads out of the subscriptions folder.
    IniTestFolder::put(folder.file("Subscriptions.ini"),
                       "[Subscription1]\nSource=https://a.example/l.txt\nFile=../../.bashrc\n"
                       "[Subscription2]\nSource=https://b.example/l.txt\nFile=list2.txt\n");
    // Clears the cached file contents so load reads the file just rewritten.
    IniCache::instance().clear();
    const std::vector<Subscription> guarded = store.load();
    // The entry with the escaping name is dropped whole, not renamed.
    ASSERT_EQ(guarded.size(), 1u);
    EXPECT_EQ(guarded[0].fileName, "list2.txt");
}

// a.txt starts with a byte order mark and holds a header, a comment, one network rule, one hiding
// rule and one $csp rule that is skipped and kept as a sample; the missing file still gets its own
// zero counts and does not stop the build.
TEST(SubscriptionImageBuildTest, CompilesTheCopiesIntoOneImageAndCountsWhatItSkips) {
    IniTestFolder folder;
    IniTestFolder::put(folder.file("a.txt"),
                       "\xEF\xBB\xBF[Adblock Plus 2.0]\n! Title: Ads\n||ads.example^\n"
                       "##.banner\n||x.example^$csp=script-src 'none'\n");
    IniTestFolder::put(folder.file("b.txt"), "@@||ads.example/ok/\n");
    const std::string image = folder.file("filters.bin");
    const ImageBuildResult result = SubscriptionImageBuild::run(
        {folder.file("a.txt"), folder.file("b.txt"), folder.file("missing.txt")}, "example\n",
        image);
    ASSERT_TRUE(result.written);
    ASSERT_EQ(result.counts.size(), 3u);
    EXPECT_EQ(result.counts[0].network, 1u);
    EXPECT_EQ(result.counts[0].cosmetic, 1u);
    EXPECT_EQ(result.counts[0].skipped, 1u);
    ASSERT_EQ(result.counts[0].skippedSamples.size(), 1u);
    EXPECT_NE(result.counts[0].skippedSamples[0].find("csp"), std::string::npos);
    EXPECT_EQ(result.counts[1].network, 1u);
    EXPECT_EQ(result.counts[2].network, 0u);

    // The exception in b.txt beats the block in a.txt because both files are compiled into the
    // same image.
    auto filter = NetworkFilter::open(FilterImage::fromFile(image));
    ASSERT_TRUE(filter);
    const auto decide = [&](const char* address) {
        return filter->decide(filter->request(address, "https://page.example/", RequestType::Image))
            .decision;
    };
    EXPECT_EQ(decide("https://ads.example/x.gif"), NetworkFilter::Decision::Blocked);
    EXPECT_EQ(decide("https://ads.example/ok/x.gif"), NetworkFilter::Decision::Excepted);
}

TEST(SubscriptionImageBuildTest, RefusesWhatIsNoFilterList) {
    struct Case {
        std::string_view text;
        ListTextProblem problem;
    };
    for (const Case& c : std::vector<Case>{
             {"", ListTextProblem::Empty},
             {"  \n\n", ListTextProblem::Empty},
             {"<!DOCTYPE html><html><body>Sign in to the network</body></html>",
              ListTextProblem::WebPage},
             {"! only comments\n! here\n", ListTextProblem::NoRules},
             {std::string_view("||a.example^\n\0\0", 16), ListTextProblem::NotText},
             {"[Adblock Plus 2.0]\n! Title: T\n||a.example^\n", ListTextProblem::None},
             {"\xEF\xBB\xBF##.ad\n", ListTextProblem::None},
         }) {
        // Empty or blank text, an HTML page, text with only comments and text holding NUL bytes
        // are each refused with their own problem; a header or a byte order mark before the rules
        // is accepted.
        EXPECT_EQ(listTextProblem(c.text), c.problem) << c.text;
    }
    // The title comes from the Title comment with its surrounding spaces trimmed; a list without
    // one gives an empty title.
    EXPECT_EQ(listTitle("[Adblock Plus 2.0]\n! Title: EasyList Test \n||a^\n"), "EasyList Test");
    EXPECT_EQ(listTitle("||a^\n"), "");
}

}  // namespace
}  // namespace velvane
