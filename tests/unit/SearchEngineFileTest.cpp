#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/IniFile.h"
#include "search/KeywordHistory.h"
#include "search/SearchEngineList.h"

namespace velvane {
namespace {

TEST(SearchTemplateTest, ExpandsEveryPieceWithItsOwnEncoding) {
    struct Case {
        const char* name;
        const char* urlTemplate;
        const char* keyword;
        const char* codePage;
        std::vector<std::string> addresses;
    };
    // %s takes the keyword's bytes in the given code page and %u always takes UTF-8. Under
    // ISO-8859-1 the UTF-8 bytes C3 A4 become one escape, %E4, while %u keeps %C3%A4. Each piece
    // is trimmed, and a piece such as "ab" is dropped.
    const Case cases[] = {
        {"letters and digits pass, space and plus are escaped",
         "http://e.test/?q=%s",
         "a1 b+c",
         "UTF-8",
         {"http://e.test/?q=a1%20b%2Bc"}},
        {"every %s is filled", "http://e.test/%s?q=%s", "x", "UTF-8", {"http://e.test/x?q=x"}},
        {"%s takes the code page's bytes",
         "http://e.test/?q=%s",
         "\xC3\xA4",
         "ISO-8859-1",
         {"http://e.test/?q=%E4"}},
        {"%u takes UTF-8 whatever the code page",
         "http://e.test/?q=%u",
         "\xC3\xA4",
         "ISO-8859-1",
         {"http://e.test/?q=%C3%A4"}},
        {"two pieces, each encoded afresh",
         " http://a.test/?q=%s | http://b.test/?q=%u ",
         "\xC3\xA4",
         "ISO-8859-1",
         {"http://a.test/?q=%E4", "http://b.test/?q=%C3%A4"}},
        {"a piece of two characters or less is skipped",
         "http://a.test/%s|ab|http://b.test/%s",
         "k",
         "UTF-8",
         {"http://a.test/k", "http://b.test/k"}},
        {"an empty keyword is substituted as empty",
         "http://e.test/?q=%u",
         "",
         "UTF-8",
         {"http://e.test/?q="}},
        {"a template without a place-holder opens as it is",
         "http://e.test/start",
         "k",
         "UTF-8",
         {"http://e.test/start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result holds one address for each piece kept, in the template's order.
        EXPECT_EQ(SearchEngineList::resultAddresses(c.urlTemplate, c.keyword, c.codePage),
                  c.addresses);
    }
}

// Each test gets a temporary folder with a SearchEngine.ini path inside it.
class SearchEngineFileTest : public ::testing::Test {
  protected:
    IniTestFolder folder_;
    std::string file_ = folder_.file("SearchEngine.ini");
};

TEST_F(SearchEngineFileTest, ReadingStopsAtTheFirstMissingNameAndCutsLongValues) {
    // N2 is empty, so reading stops there, and S2 and N3 are never read. The "--" separator at N1
    // has no S key and no C, so it stays unchecked.
    IniTestFolder::put(file_,
                       "[SearchEngine]\r\nN0=One\r\nS0=http://one.test/?q=%s\r\nC0=1\r\n"
                       "I0=./one.ico\r\nN1=--\r\nN2=\r\nS2=http://hidden.test/\r\n"
                       "N3=After\r\nS3=" +
                           std::string(2000, 'x') + "\r\n");
    const auto list = SearchEngineList::read(file_);
    ASSERT_EQ(list.engines().size(), 2u);
    EXPECT_TRUE(list.engines()[0].checked);
    EXPECT_EQ(list.engines()[0].icon, "./one.ico");
    EXPECT_EQ(list.engines()[1].name, "--");
    EXPECT_FALSE(list.engines()[1].checked);
    // One engine of the two has an icon, and iconCount reports 1.
    EXPECT_EQ(list.iconCount(), 1);

    // The 2000-character template comes back cut to 1023 characters.
    IniTestFolder::put(file_, "[SearchEngine]\r\nN0=Long\r\nS0=" + std::string(2000, 'x') + "\r\n");
    EXPECT_EQ(SearchEngineList::read(file_).engines()[0].urlTemplate.size(), 1023u);
}

TEST_F(SearchEngineFileTest, WriteReplacesTheSectionAndReadsBackTheSame) {
    // The old section holds three entries plus a C2 flag, and another section follows it. write
    // must drop all of the old entries and leave [Other] as it is.
    IniTestFolder::put(file_,
                       "[SearchEngine]\r\nN0=a\r\nN1=b\r\nN2=c\r\nC2=1\r\n[Other]\r\nk=v\r\n");
    SearchEngineList list;
    list.add({true, "Checked", "http://c.test/?q=%u", ""});
    list.add({false, "Plain", "http://p.test/?q=%s", "/icons/p.ico"});
    // write reports success with true.
    ASSERT_TRUE(list.write(file_));

    const IniFile ini(file_);
    EXPECT_EQ(ini.readString("SearchEngine", "C0", "-"), "1");
    EXPECT_FALSE(ini.find("SearchEngine", "C1"));  // written only when checked
    EXPECT_FALSE(ini.find("SearchEngine", "I0"));  // written only when given
    EXPECT_FALSE(ini.find("SearchEngine", "N2"));  // nothing of the old list is left
    EXPECT_EQ(ini.readString("Other", "k", ""), "v");

    const auto back = SearchEngineList::read(file_);
    ASSERT_EQ(back.engines().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.engines()[i].checked, list.engines()[i].checked);
        EXPECT_EQ(back.engines()[i].name, list.engines()[i].name);
        EXPECT_EQ(back.engines()[i].urlTemplate, list.engines()[i].urlTemplate);
        EXPECT_EQ(back.engines()[i].icon, list.engines()[i].icon);
    }
}

// An exact duplicate of a keyword already in the list adds nothing and moves nothing, so the
// second "a" stays last. "A" differs in case and is kept as new. The empty keyword is ignored.
TEST(KeywordHistoryTest, NewestFirstWithoutDuplicatesAndDeleteHighlightsTheNext) {
    KeywordHistory history;
    for (const char* keyword : {"a", "b", "a", "A", ""}) history.add(keyword);
    EXPECT_EQ(history.keywords(), (std::vector<std::string>{"A", "b", "a"}));

    // remove returns the index to highlight next, or -1 when the index is out of range or the list
    // is empty.
    EXPECT_EQ(history.remove(1), 1);  // "a" moves up into the removed place
    EXPECT_EQ(history.keywords(), (std::vector<std::string>{"A", "a"}));
    EXPECT_EQ(history.remove(1), 0);  // the last one removed: the new last one
    EXPECT_EQ(history.remove(5), -1);
    EXPECT_EQ(history.remove(0), -1);  // nothing left
}

TEST(KeywordHistoryTest, SavesTheTwentyNewestWithoutLineBreaksAndReadsToTheFirstEmpty) {
    IniTestFolder folder;
    const std::string file = folder.file("VelvaneBrowser.ini");
    KeywordHistory history;
    // 26 keywords are added. Only the twenty newest are saved: "linebreak" and then k24 down to
    // k6.
    for (int i = 0; i < 25; ++i) history.add("k" + std::to_string(i));
    history.add("line\r\nbreak");
    // saveTask returns a callable that does the writing. Here it runs at once.
    history.saveTask(file)();

    KeywordHistory back;
    back.load(file);
    ASSERT_EQ(back.keywords().size(), 20u);
    EXPECT_EQ(back.keywords().front(), "linebreak");
    EXPECT_EQ(back.keywords().back(), "k6");

    // key1 is empty, so loading stops before key2. The load also replaces the 20 keywords loaded
    // before.
    IniTestFolder::put(file, "[SearchKey]\r\nkey0=x\r\nkey1=\r\nkey2=y\r\n");
    back.load(file);
    EXPECT_EQ(back.keywords(), std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace velvane
