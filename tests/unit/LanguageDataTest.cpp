/*
 * Checks the built-in string data and the shipped German translation. The message table must be
 * strictly ascending, stay inside fixed id ranges and have no empty text, and a list of ids must
 * keep texts that language files depend on. Further tests check builtinStrings merging message and
 * command tables with the first table winning, Language seeing command strings only after
 * setBuiltins, and fileFilters splitting "name|patterns|" pairs. The German part reads Deutsch.ini
 * with a small section splitter and a placeholder counter, then matches it against the lookup rule
 * and the built-in texts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/language/StringTable.h"
#include "ui/CommandStrings.h"

namespace velvane {
namespace {

TEST(LanguageDataTest, MessageTableIsSortedUniqueAndInItsRanges) {
    // Starting at 0 and requiring strictly greater catches both a repeated id and one out of
    // order.
    int previous = 0;
    for (const BuiltinString& entry : messageStrings()) {
        EXPECT_GT(entry.id, previous) << "out of order or repeated at " << entry.id;
        previous = entry.id;
        // Any id outside these ranges fails the test.
        const bool inRange =
            (entry.id >= 103 && entry.id <= 790) || (entry.id >= 2500 && entry.id <= 2699) ||
            (entry.id >= 2900 && entry.id <= 3099) || (entry.id >= 61184 && entry.id <= 61377) ||
            (entry.id >= 61520 && entry.id <= 61549);
        EXPECT_TRUE(inRange) << entry.id;
        // ASSERT stops the loop before a null text could be turned into a string_view.
        ASSERT_NE(entry.text, nullptr);
        EXPECT_NE(std::string_view(entry.text), "") << entry.id;
    }
}

TEST(LanguageDataTest, IdsThatLanguageFilesUseKeepTheirTexts) {
    // Changing any of these texts, even the doubled blanks in some of them, breaks the match with
    // translations keyed to the old text.
    const std::pair<int, const char*> fixed[] = {
        {176, "Form Data Saved Count: "},
        {789, "Page Saved => "},
        {790, "Text Saved => "},
        {61226, "Gesture"},
        {61239, "U"},
        {61240, "D"},
        {61241, "L"},
        {61242, "R"},
        {61274, "User List  Filter => "},
        {61348, "None"},
        {61349, "This maybe is a \"Spoofing Vulnerability\" URL. "},
        {61364, "Default [English]"},
        {61365, "File Name"},
        {61366, "Language"},
        {149, "Run script  error !"},
    };
    const StringTable& table = builtinStrings();
    for (const auto& [id, text] : fixed) EXPECT_EQ(table.text(id), text) << id;
}

TEST(LanguageDataTest, BuiltInTableHoldsMessagesAndCommandsFirstPartWinning) {
    const StringTable& table = builtinStrings();
    for (const BuiltinString& entry : messageStrings()) {
        // EXPECT_EQ on two const char* compares addresses, so the table must hand back the message
        // table's own pointer, not a copy.
        EXPECT_EQ(table.find(entry.id), entry.text) << entry.id;
    }
    // 33209 lies outside every message range checked above, so finding it shows the command table
    // was merged in.
    EXPECT_NE(table.find(33209), nullptr) << "command strings are merged in";
    // An unknown id gives null from find() and an empty string from text().
    EXPECT_EQ(table.find(1), nullptr);
    EXPECT_EQ(table.text(1), "");

    // Five entries merge into three: id 5 keeps the first table's "mine", and id 9 with a null
    // text is dropped, leaving 3, 5 and 7.
    const BuiltinString first[] = {{5, "mine"}, {7, "seven"}};
    const BuiltinString second[] = {{3, "three"}, {5, "theirs"}, {9, nullptr}};
    const StringTable merged{first, second};
    EXPECT_EQ(merged.text(5), "mine");
    EXPECT_EQ(merged.text(3), "three");
    EXPECT_EQ(merged.find(9), nullptr);
    EXPECT_EQ(merged.entries().size(), 3u);
}

// Language alone holds only the message strings; command ids answer empty until setBuiltins hands
// in the merged table.
TEST(LanguageDataTest, CommandStringsJoinWhenTheProgramHandsThemIn) {
    Language language;
    EXPECT_EQ(language.builtin(ids::PasswordIncorrect), "Password is incorrect.");
    EXPECT_EQ(language.string(33209), "") << "the language layer alone knows no command";
    language.setBuiltins(builtinStrings());
    EXPECT_EQ(language.string(33209), builtinStrings().text(33209));
    EXPECT_NE(language.string(33209), "");
    EXPECT_EQ(language.builtin(ids::PasswordIncorrect), "Password is incorrect.");
}

TEST(LanguageDataTest, FileFilterStringsGiveNamedPatterns) {
    const auto filters =
        fileFilters("HTML Files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*||");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].name, "HTML Files (*.htm;*.html)");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.htm", "*.html"}));
    EXPECT_EQ(filters[1].patterns, std::vector<std::string>{"*.*"});
    EXPECT_TRUE(fileFilters("").empty());
    EXPECT_TRUE(fileFilters("Name only|").empty());

    // Every built-in filter, and its translation, must survive the split.
    for (int id : {ids::OpenFileFilter, ids::TextFileFilter, ids::HtmlFileFilter,
                   ids::PluginFileFilter, ids::IconFileFilter}) {
        // Every built-in filter string must split into at least two filters whose last one is
        // "*.*".
        const auto builtIn = fileFilters(builtinStrings().text(id));
        EXPECT_GE(builtIn.size(), 2u) << id;
        EXPECT_EQ(builtIn.back().patterns, std::vector<std::string>{"*.*"}) << id;
    }
}

// --- the German language file shipped with the program -----------------------------------

std::string germanFile() {
    // The source folder macro joins the literal path, and binary mode keeps the CR bytes that the
    // checks below need.
    std::ifstream in(VELVANE_SOURCE_DIR "/resources/Language/Deutsch.ini", std::ios::binary);
    // If the file cannot be opened this gives an empty string, which the tests assert against.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects key/value pairs of the first "[section]" found anywhere in the text, up to the next
// line starting with '['. A trailing CR is dropped, lines without '=' are skipped, and the value
// is everything after the first '='.
std::vector<std::pair<std::string, std::string>> sectionLines(const std::string& text,
                                                              const std::string& section) {
    std::vector<std::pair<std::string, std::string>> lines;
    const std::size_t start = text.find("[" + section + "]");
    if (start == std::string::npos) return lines;
    std::istringstream in(text.substr(start));
    std::string line;
    // Skips the rest of the header line.
    std::getline(in, line);  // the header
    while (std::getline(in, line) && !line.starts_with("[")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return lines;
}

std::multiset<std::string> placeholders(const std::string& text) {
    // Matches %s, %u, %d, %1, %2 and the two characters backslash and n; a multiset keeps the
    // count, so "%s %s" differs from "%s".
    static const std::regex pattern(R"(%[sud12]|\\n)");
    std::multiset<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        found.insert(it->str());
    }
    return found;
}

TEST(LanguageDataTest, GermanFileIsReadableByTheLookupRule) {
    const std::string text = germanFile();
    ASSERT_FALSE(text.empty());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Every LF must follow a CR and every CR must precede an LF, since the lookup reads only
        // CR LF lines.
        if (text[i] == '\n') ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        if (text[i] == '\r') ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << i;
    }
    ASSERT_TRUE(text.ends_with("\r\n")) << "the last value would not count";
    // The lookup takes the first "[name]" anywhere, so every one must be a real header.
    for (const char* section : {"Information", "StringGeneral", "StringTable", "DialogSelectLang",
                                "DialogPassword", "DialogInput"}) {
        const std::size_t at = text.find("[" + std::string(section) + "]");
        ASSERT_NE(at, std::string::npos) << section;
        // A header is real only at the start of the file or right after a line end.
        EXPECT_TRUE(at == 0 || text[at - 1] == '\n') << section << " first appears mid-line";
    }
    EXPECT_EQ(Language::findValue(text, "Information", "Language"), "Deutsch");
    EXPECT_EQ(Language::findValue(text, "StringGeneral", "2"), "&Abbrechen");
    EXPECT_EQ(Language::findValue(text, "DialogSelectLang", "Caption"), "Sprache auswählen");
}

TEST(LanguageDataTest, GermanStringsMatchTheBuiltInOnes) {
    const std::string text = germanFile();
    const StringTable& table = builtinStrings();
    std::set<int> translated;
    for (const auto& [key, value] : sectionLines(text, "StringTable")) {
        // A non-numeric key makes stoi throw, which fails the test.
        const int id = std::stoi(key);
        const char* english = table.find(id);
        ASSERT_NE(english, nullptr) << "no built-in string " << key;
        EXPECT_FALSE(value.empty()) << key;
        // A longer value would be cut by the lookup and lose its end.
        EXPECT_LE(value.size(), Language::kMaxValueBytes) << key;
        // The program fills these in, so the translation must keep every one of them.
        std::string englishEscaped;
        // Built-in texts hold real newlines while the file writes them as backslash-n, so the
        // English text is escaped first to make the placeholder sets comparable.
        for (char c : std::string_view(english))
            englishEscaped += c == '\n' ? "\\n" : std::string(1, c);
        EXPECT_EQ(placeholders(value), placeholders(englishEscaped)) << key;
        // insert() reports false for an id already seen, catching a key given twice.
        EXPECT_TRUE(translated.insert(id).second) << "twice: " << key;
        // Texts ending in "||" are file filter strings; the translation must split into the same
        // number of filters.
        if (std::string_view(english).ends_with("||")) {
            EXPECT_EQ(fileFilters(value).size(), fileFilters(english).size()) << key;
        }
    }
    // Start-up, settings, language and window messages, and the language dialog's labels.
    for (int id : {ids::PasswordIncorrect,
                   ids::HotKeyRegistered,
                   ids::HotKeyTaken,
                   ids::AskClearHotKey,
                   ids::AskExit,
                   ids::AskExitWhileEngineDownloads,
                   ids::AskExitWhilePagesLoad,
                   ids::ShareMemoryFailed,
                   ids::MapViewFailed,
                   ids::AppShareMemoryFailed,
                   ids::AppMapViewFailed,
                   ids::SideBarHistory,
                   ids::SideBarFavorites,
                   ids::SideBarFolder,
                   ids::SideBarResource,
                   ids::AskCloseLocked,
                   ids::AskCloseAll,
                   ids::InputUrlPrompt,
                   ids::InputTitlePrompt,
                   ids::ProtectedWindowsBlockArrange,
                   ids::DefaultEnglish,
                   ids::ColumnFileName,
                   ids::ColumnLanguage,
                   ids::None}) {
        // Each of these ids must have a StringTable line in the German file.
        EXPECT_TRUE(translated.count(id)) << "not translated: " << id;
    }
}

}  // namespace
}  // namespace velvane
