/*
 * Checks the filter lists without a frame. It covers how addresses and typed entries are
 * normalised, the starred suggestions for entries that cannot match a web address, and the popup
 * and content lookups of CFilterLists with their lazily rebuilt content index. FilterListFile is
 * checked too: it reads Filter.ini's numbered sections, saves them in the background, and its
 * loaded contents feed CFilterLists through assign().
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/IniFile.h"
#include "filters/FilterEntry.h"
#include "filters/FilterListFile.h"
#include "filters/FilterLists.h"

namespace velvane {
namespace {

using Lines = std::vector<std::string>;

TEST(FilterListsTest, NormalisesLocalPaths) {
    const struct {
        const char* address;
        const char* normalised;
    } cases[] = {
        {"C:\\Web\\ads\\page.htm", "file:///C:/Web/ads/page.htm"},
        {"d:/x", "file:///d:/x"},
        {"/home/user/page.html", "file:///home/user/page.html"},
        {"//server/share", "//server/share"},
        {"http://www.example.com/a\\b", "http://www.example.com/a\\b"},
        {"", ""},
        {"c", "c"},
    };
    for (const auto& c : cases) EXPECT_EQ(CFilterLists::normalise(c.address), c.normalised);
}

// A slash path becomes a file address only when the file or folder exists, and a star keeps it a
// pattern. A drive-letter path without a star is converted even though no such file was made.
TEST(FilterEntryTest, OnlyRealLocalFilesBecomeFileAddresses) {
    IniTestFolder folder;
    const std::string page = folder.file("page.htm");
    IniTestFolder::put(page, "<p>page</p>");
    const struct {
        std::string entry;
        std::string stored;
    } cases[] = {
        {page, "file://" + page},
        {folder.path(), "file://" + folder.path()},
        {"C:\\Web\\ads\\page.htm", "file:///C:/Web/ads/page.htm"},
        {"/ads/*", "/ads/*"},      // a pattern, not a file
        {page + "*", page + "*"},  // a star makes it a pattern
        {"/no/such/folder/x.gif", "/no/such/folder/x.gif"},
        {"C:\\ads\\*.gif", "C:\\ads\\*.gif"},
        {"//server/share", "//server/share"},
        {"http://www.example.com/a", "http://www.example.com/a"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterEntry::normalise(c.entry), c.stored) << c.entry;
}

// The suggestion trims the entry and adds a leading star, plus a trailing one unless the entry
// already ends in a star. Nothing is suggested for an empty entry, one starting with a star, one
// with a scheme, or a pattern that could match the start "http".
TEST(FilterEntryTest, SuggestsStarsForEntriesThatNeverMatchAWebAddress) {
    const struct {
        const char* entry;
        std::optional<std::string> suggestion;
    } cases[] = {
        {"/ads/*", "*/ads/*"},
        {"ads.example.com", "*ads.example.com*"},
        {"ads.example.com/*.gif", "*ads.example.com/*.gif"},
        {"localhost:8080/ads/*", "*localhost:8080/ads/*"},
        {"  /ads/x.gif ", "*/ads/x.gif*"},
        {"*/ads/*", std::nullopt},
        {"http://ads.example.com/*", std::nullopt},
        {"HTTPS://ads.example.com/", std::nullopt},
        {"http*", std::nullopt},  // a start every web address may have
        {"htt*ads*", std::nullopt},
        {"file:///home/user/ad.htm", std::nullopt},  // another kind of address, on purpose
        {"about:blank", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterEntry::webSuggestion(c.entry), c.suggestion) << c.entry;
}

// The popup filter matches exact equality or a wildcard pattern, and case counts. A lone "*" entry
// matches only the address "*", not every address. popupFiltered is false when the unfilter list
// also matches.
TEST(FilterListsTest, PopupLookups) {
    CFilterLists lists;
    lists.setPopupLists({"http://pop.example.com/", "*ads*", "ABC*", "*"}, {"*ads.good.example*"});
    const struct {
        const char* address;
        bool inFilter;
        bool filtered;
    } cases[] = {
        {"http://pop.example.com/", true, true},  // equal to an entry
        {"http://pop.example.com/x", false, false},
        {"HTTP://POP.EXAMPLE.COM/", false, false},  // case-sensitive
        {"http://x/ads/1", true, true},
        {"abcdef", false, false},
        {"ABCdef", true, true},
        {"*", true, true},                          // a star entry still equals the address "*"
        {"http://ads.good.example/", true, false},  // the unfilter list wins
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lists.inPopupFilter(c.address), c.inFilter) << c.address;
        EXPECT_EQ(lists.popupFiltered(c.address), c.filtered) << c.address;
    }
    EXPECT_TRUE(lists.inPopupUnfilter("http://ads.good.example/"));
}

TEST(FilterListsTest, ContentLookupLowercasesTheAddress) {
    CFilterLists lists;
    lists.setContentLists({"  *.GIF ", "http://ads.example.com/x.js"}, {"*/keep/*"});
    EXPECT_TRUE(lists.isAdContent("HTTP://HOST/A.GIF"));
    EXPECT_TRUE(lists.isAdContent("http://ADS.example.com/x.js"));
    EXPECT_FALSE(lists.isAdContent("http://host/keep/a.gif"));
    EXPECT_FALSE(lists.isAdContent("http://host/a.png"));
    // Escaped letters reach the server as letters: they match as letters too.
    EXPECT_TRUE(lists.isAdContent("http://host/a.%47if"));
    EXPECT_FALSE(lists.isAdContent("http://host/%6Beep/a.gif"));
}

// While the index is dirty, lookups find nothing and contentIndex() is null. A shared index handed
// out earlier keeps working.
TEST(FilterListsTest, DirtyIndexFiltersNothingUntilRebuilt) {
    CFilterLists lists;
    EXPECT_FALSE(lists.isAdContent("http://host/a.gif"));  // nothing loaded yet
    lists.setContentLists({"*.gif"}, {});
    ASSERT_TRUE(lists.isAdContent("http://host/a.gif"));
    const auto held = lists.contentIndex();
    lists.markContentIndexDirty();
    EXPECT_FALSE(lists.isAdContent("http://host/a.gif"));
    EXPECT_EQ(lists.contentIndex(), nullptr);
    EXPECT_TRUE(held->isAdContent("http://host/a.gif"));  // a copy handed out stays usable
    int rebuilt = 0;
    lists.setContentIndexRebuilt([&rebuilt] { ++rebuilt; });
    lists.rebuildContentIndex();
    EXPECT_TRUE(lists.isAdContent("http://host/a.gif"));
    // A second rebuild of a clean index does not call the callback again, so it runs once.
    lists.rebuildContentIndex();  // clean: nothing to do
    EXPECT_EQ(rebuilt, 1);
}

TEST(FilterListsTest, AddingAnEntryAlreadyThereChangesNothing) {
    CFilterLists lists;
    lists.setPopupLists({"http://a/"}, {});
    lists.setContentLists({"http://b/x.gif"}, {});
    EXPECT_FALSE(lists.addToPopupFilter("http://a/"));
    EXPECT_TRUE(lists.addToPopupFilter("http://A/"));
    EXPECT_EQ(lists.popupFilter(), (Lines{"http://a/", "http://A/"}));

    EXPECT_FALSE(lists.addToContentFilter("http://b/x.gif"));
    EXPECT_EQ(lists.contentFilter(), (Lines{"http://b/x.gif"}));
    EXPECT_FALSE(lists.isAdContent("http://c/y.gif"));
    // The new entry is used by the very next lookup.
    EXPECT_TRUE(lists.addToContentFilter("http://c/*"));  // added and asked at once
    EXPECT_TRUE(lists.isAdContent("http://c/y.gif"));
}

class FilterListFileTest : public ::testing::Test {
  protected:
    IniTestFolder folder;
    // pathIn joins the file name to the folder path, which needs its trailing "/".
    std::string path = FilterListFile::pathIn(folder.path() + "/");
};

// Each numbered list is read from 1 until the first missing or empty value. pop4 is lost after the
// missing pop3, the empty pop1 ends PopUnFilter, and url0 is never read. Values are trimmed.
TEST_F(FilterListFileTest, LoadsUpToTheFirstGapAndSavesWithoutOne) {
    IniTestFolder::put(path,
                       "[PopFilter]\r\npop1=http://one/\r\npop2=*two*\r\npop4=http://four/\r\n"
                       "[PopUnFilter]\r\npop1=\r\npop2=http://hidden/\r\n"
                       "[UrlFilter]\r\nurl1=*.gif\r\nurl2= spaced \r\n"
                       "[UrlUnFilter]\r\nurl0=ignored\r\n"
                       "[Other]\r\nkeep=1\r\n");
    FilterListFile file(path);
    const FilterListContents loaded = file.load();
    EXPECT_EQ(loaded.popupFilter, (Lines{"http://one/", "*two*"}));
    EXPECT_TRUE(loaded.popupUnfilter.empty());
    EXPECT_EQ(loaded.contentFilter, (Lines{"*.gif", "spaced"}));
    EXPECT_TRUE(loaded.contentUnfilter.empty());

    // The saved list is renumbered from 1 and empty entries are skipped. Other sections stay as
    // they were.
    file.savePopupLists(loaded.popupFilter, {"", "http://ok/"});
    file.waitForWrites();
    const IniFile saved(path);
    EXPECT_EQ(saved.readSection("PopFilter"),
              (std::vector<IniEntry>{{"pop1", "http://one/"}, {"pop2", "*two*"}}));
    // The empty entry is left out rather than ending the list before the next one.
    EXPECT_EQ(saved.readSection("PopUnFilter"), (std::vector<IniEntry>{{"pop1", "http://ok/"}}));
    EXPECT_EQ(saved.readNumberedList("UrlFilter", "url", 1), (Lines{"*.gif", "spaced"}));
    EXPECT_EQ(saved.readInt("Other", "keep", 0), 1);
}

// The two-byte letter would end past the length limit, so it is dropped whole with everything
// after it, and no half letter is kept.
TEST_F(FilterListFileTest, CutsLongValuesOnAUtf8Boundary) {
    // 1022 bytes, then a two-byte letter straddling the limit, then more.
    const std::string value = std::string(1022, 'a') + "\xC3\xA9" + std::string(50, 'b');
    IniTestFolder::put(path, "[UrlFilter]\r\nurl1=" + value + "\r\n");
    const FilterListContents loaded = FilterListFile(path).load();
    ASSERT_EQ(loaded.contentFilter.size(), 1u);
    EXPECT_EQ(loaded.contentFilter[0], std::string(1022, 'a'));
}

// A missing file is not an error: all four lists are empty.
TEST_F(FilterListFileTest, MissingFileGivesEmptyLists) {
    const FilterListContents loaded = FilterListFile(path).load();
    EXPECT_TRUE(loaded.popupFilter.empty() && loaded.popupUnfilter.empty() &&
                loaded.contentFilter.empty() && loaded.contentUnfilter.empty());
}

// Thirty saves of each kind overlap in the background. After the writers finish, each kind holds
// its newest save: 30 popup entries, "u30", "*.c30" and 30 content unfilter entries.
TEST_F(FilterListFileTest, OverlappingSavesKeepTheNewestCopyOfEachKind) {
    {
        FilterListFile file(path);
        for (int round = 1; round <= 30; ++round) {
            Lines entries;
            for (int n = 0; n < round; ++n) entries.push_back("http://e" + std::to_string(n));
            file.savePopupLists(entries, {"u" + std::to_string(round)});
            file.saveContentLists({"*.c" + std::to_string(round)}, entries);
        }
    }  // leaving the scope waits for the writers
    const FilterListContents saved = FilterListFile(path).load();
    EXPECT_EQ(saved.popupFilter.size(), 30u);
    EXPECT_EQ(saved.popupUnfilter, (Lines{"u30"}));
    EXPECT_EQ(saved.contentFilter, (Lines{"*.c30"}));
    EXPECT_EQ(saved.contentUnfilter.size(), 30u);
}

TEST_F(FilterListFileTest, LoadedListsFeedTheLookups) {
    IniTestFolder::put(path, "[PopFilter]\r\npop1=*pop*\r\n[UrlFilter]\r\nurl1=*/ads/*\r\n");
    CFilterLists lists;
    // assign() puts the loaded contents into the lookups, so both lists filter at once.
    lists.assign(FilterListFile(path).load());
    EXPECT_TRUE(lists.popupFiltered("http://x/pop"));
    EXPECT_TRUE(lists.isAdContent("http://x/ads/1.png"));
}

}  // namespace
}  // namespace velvane
