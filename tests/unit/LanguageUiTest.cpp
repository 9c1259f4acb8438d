/*
 * Tests how a language file reaches the user interface. DialogTranslator replaces a dialog's
 * caption and control texts from the section named after the dialog. MenuTranslator replaces menu
 * captions by command id or by position path and turns legacy code pages into UTF-8, and
 * commandText gives a command's plain caption. SelectLanguageModel lists the language files of a
 * folder, applies a choice and reports the UseLngFile and LngFile settings to write through a
 * callback. LanguageUiTest writes each test's file into a TempFolder and loads it with useFile
 * before translating; SelectLanguageTest adds a fixed set of files in SetUp.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/language/DialogTranslator.h"
#include "app/language/Language.h"
#include "app/language/SelectLanguageModel.h"
#include "app/language/StringIds.h"
#include "app/language/StringTable.h"
#include "ui/MenuTranslator.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;
using Kind = DialogControl::Kind;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "velvane-lang-XXXXXX").string();
        // The stored path ends with '/', so file names can be appended directly.
        path_ = std::string(::mkdtemp(pattern.data())) + "/";
    }
    ~TempFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name, std::string_view bytes) const {
        std::ofstream(path_ + name, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
        return path_ + name;
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

class LanguageUiTest : public ::testing::Test {
  protected:
    void useText(std::string_view text) {
        // Every call rewrites the same t.ini; an ASSERT in a helper returns only from the helper,
        // so the calling test goes on after a failed load.
        ASSERT_TRUE(language.useFile(folder.file("t.ini", text)));
    }

    StringTable table{messageStrings()};
    Language language{table};
    TempFolder folder;
};

// Each control is id, kind, English text, combo items and selected position; the two combos start
// on positions 1 and 2.
TranslatableDialog sampleDialog() {
    return {"DialogSortSave",
            "Auto Sort Save",
            {{1, Kind::Button, "&OK", {}, -1},
             {2, Kind::Button, "&Cancel", {}, -1},
             {1010, Kind::Static, "File Name:", {}, -1},
             {1020, Kind::Check, "Name By Page Title", {}, -1},
             {1030, Kind::Combo, "", {"Slow", "Medium", "Fast"}, 1},
             {1040, Kind::Combo, "", {"A", "B", "C"}, 2},
             {1050, Kind::Group, "Options", {}, -1}}};
}

TEST_F(LanguageUiTest, DialogTakesCaptionControlsAndStandardButtons) {
    useText(
        "[StringGeneral]\r\n1=OK\r\n2=Abbrechen\r\n1010=wrong section\r\n"
        "[DialogSortSave]\r\nCaption=Sortiert speichern\r\n2=not here\r\n"
        "1010=Datei\\r\\nname:\r\n"
        "1020=\r\n"
        "1030=\\nLangsam\\nMittel\\nSchnell\r\n"
        "1040=\\nNur eins\r\n"
        "1050=Optionen\r\n"
        "[DialogOther]\r\nCaption=Andere\r\n");
    TranslatableDialog dialog = sampleDialog();
    DialogTranslator(language).translate(dialog);

    EXPECT_EQ(dialog.caption, "Sortiert speichern");
    EXPECT_EQ(dialog.controls[0].text, "OK");
    EXPECT_EQ(dialog.controls[1].text, "Abbrechen") << "ids below 10 come from StringGeneral";
    // Backslash-r backslash-n in the value becomes a real CR LF in the control text.
    EXPECT_EQ(dialog.controls[2].text, "Datei\r\nname:");
    EXPECT_EQ(dialog.controls[3].text, "Name By Page Title") << "empty value keeps English";
    EXPECT_EQ(dialog.controls[4].items, (std::vector<std::string>{"Langsam", "Mittel", "Schnell"}));
    EXPECT_EQ(dialog.controls[4].selected, 1) << "the selected position stays";
    EXPECT_EQ(dialog.controls[5].items, std::vector<std::string>{"Nur eins"});
    EXPECT_EQ(dialog.controls[5].selected, -1) << "position past the new list";
    EXPECT_EQ(dialog.controls[6].text, "Optionen");
}

TEST_F(LanguageUiTest, NothingIsTranslatedWithoutALanguageFile) {
    useText("[DialogSortSave]\r\nCaption=Sortiert\r\n[MenuMain]\r\n32772=Leer\r\n");
    // The text was loaded before the flag went off, so an unchanged caption shows the translators
    // check the flag and not just the loaded text.
    language.setEnabled(false);

    TranslatableDialog dialog = sampleDialog();
    DialogTranslator(language).translate(dialog);
    EXPECT_EQ(dialog.caption, "Auto Sort Save");

    // The caption carries its accelerator after a tab, and it must come out untouched.
    std::vector<MenuItem> menu{MenuItem::command(32772, "&Blank Page\tF1")};
    MenuTranslator(language).translate(menu, menu_sections::kMain);
    EXPECT_EQ(menu[0].caption, "&Blank Page\tF1");
}

std::vector<MenuItem> sampleMenu() {
    // The separator is the second child of File, so New sits at position 2.
    return {
        MenuItem::submenu("&File",
                          {MenuItem::command(32777, "&Save As...\tCtrl+S"), MenuItem::separator(),
                           MenuItem::submenu("&New", {MenuItem::command(32772, "&Blank")}),
                           MenuItem::command(57665, "E&xit")}),
        MenuItem::submenu("&View", {MenuItem::command(33209, "Select &Language...")}),
    };
}

TEST_F(LanguageUiTest, MenuTakesCommandIdsAndPositionPaths) {
    useText(
        "[MenuTab]\r\n57665=wrong menu\r\n"
        "[MenuMain]\r\nX0=&Datei\r\n32777=Speichern &unter...\\tStrg+S\r\n"
        "X0X2=&Neu\r\nX0X1=separator key is never read\r\n32772=&Leere Seite\r\n"
        "X1=\r\n33209=&Sprache...\r\n");
    std::vector<MenuItem> menu = sampleMenu();
    MenuTranslator(language).translate(menu, menu_sections::kMain);

    EXPECT_EQ(menu[0].caption, "&Datei");
    // Unlike string(), the menu turns backslash-t into a real tab.
    EXPECT_EQ(menu[0].children[0].caption, "Speichern &unter...\tStrg+S");
    // Translation changes only the caption; the command id stays.
    EXPECT_EQ(menu[0].children[0].id, 32777);
    EXPECT_EQ(menu[0].children[1].kind, MenuItem::Kind::Separator);
    EXPECT_EQ(menu[0].children[1].caption, "");
    EXPECT_EQ(menu[0].children[2].caption, "&Neu") << "positions count the separator";
    EXPECT_EQ(menu[0].children[2].children[0].caption, "&Leere Seite");
    EXPECT_EQ(menu[0].children[3].caption, "E&xit");
    EXPECT_EQ(menu[1].caption, "&View") << "empty value keeps English";
    EXPECT_EQ(menu[1].children[0].caption, "&Sprache...");
}

// Menu captions reach the toolkit as UTF-8 whatever code page the language file was written in.
TEST_F(LanguageUiTest, CaptionsOfLegacyCodePageFilesBecomeUtf8) {
    const struct {
        const char* name;
        std::string codePage;  // "" writes no CodePage key
        std::string caption;   // the file's bytes
        std::string shown;
    } cases[] = {
        // A trail byte 0x5C must not be taken for the backslash of "\t".
        {"GBK by number", "936", "\xCE\xC4\xBC\xFE\x81\x5Ct", "\u6587\u4EF6\u4E57t"},
        {"GBK by name", "GBK", "\xCE\xC4\xBC\xFE", "\u6587\u4EF6"},
        {"Cyrillic", "1251", "\xD4\xE0\xE9\xEB", "\u0424\u0430\u0439\u043B"},
        {"no code page, legacy bytes", "", "Fen\xEAtre \x80", "Fen\u00EAtre \u20AC"},
        {"no code page, UTF-8", "", "Fen\xC3\xAAtre", "Fen\u00EAtre"},
        {"byte order mark", "", "Fen\xC3\xAAtre", "Fen\u00EAtre"},
        {"unknown code page", "no-such-set", "Fen\xEAtre", "Fen\u00EAtre"},
        {"UTF-8 named, stray byte", "65001", "Fen\xEAtre", "Fen\uFFFDtre"},
    };
    for (const auto& c : cases) {
        // This case prepends the UTF-8 byte order mark before the same UTF-8 caption the previous
        // case uses.
        std::string text = std::string(c.name) == "byte order mark" ? "\xEF\xBB\xBF" : "";
        text += "[Information]\r\nLanguage=x\r\n";
        if (!c.codePage.empty()) text += "CodePage=" + c.codePage + "\r\n";
        // The caption goes to command 32772, which the sample menu holds under File, then New.
        text += "[MenuMain]\r\n32772=" + c.caption + "\r\n";
        useText(text);
        std::vector<MenuItem> menu = sampleMenu();
        MenuTranslator(language).translate(menu, menu_sections::kMain);
        // The cases cover a code page given by number or by name, no code page with valid or
        // invalid UTF-8, an unknown name, and a UTF-8 code page with a stray byte, which must
        // become the replacement character U+FFFD.
        EXPECT_EQ(menu[0].children[2].children[0].caption, c.shown) << c.name;
    }
}

TEST_F(LanguageUiTest, CommandTextIsThePlainShownCaption) {
    const std::vector<MenuItem> menu = sampleMenu();
    // The ampersands and the tab with its accelerator are dropped: "&Save As...\tCtrl+S" gives
    // "Save As...".
    EXPECT_EQ(commandText(menu, 32777), "Save As...");
    EXPECT_EQ(commandText(menu, 32772), "Blank");
    EXPECT_EQ(commandText(menu, 57665), "Exit");
    EXPECT_EQ(commandText(menu, 12345), "");
    // An id not in the menu gives "", while 0 gives "None".
    EXPECT_EQ(commandText(menu, 0), "None");
}

// --- "Select Language" ---------------------------------------------------------------------

class SelectLanguageTest : public LanguageUiTest {
  protected:
    void SetUp() override {
        // Rows must come from Deutsch.ini and French.INI (extension case ignored) and from
        // Nameless.ini with an empty name. notes.txt and the folder.ini directory must be left
        // out.
        folder.file("Deutsch.ini",
                    "[Information]\r\nLanguage=Deutsch\r\n"
                    "[StringTable]\r\n108=Falsches Kennwort.\r\n");
        folder.file("French.INI",
                    "[Information]\r\nLanguage=Fran\xC3\xA7"
                    "ais\r\n");
        folder.file("Nameless.ini", "no sections at all");
        folder.file("notes.txt", "[Information]\r\nLanguage=Nope\r\n");
        fs::create_directory(folder.path() + "folder.ini");
    }
    SelectLanguageModel model(const std::string& inUse) {
        // The callback records each settings write as key and value, in order.
        return SelectLanguageModel(folder.path(), inUse, language, [this](auto& key, auto& value) {
            written.emplace_back(key, value);
        });
    }
    std::map<std::string, std::string> rowsByFile(const SelectLanguageModel& m) {
        std::map<std::string, std::string> rows;
        // Keyed by file name so the check does not depend on the order of files after the Default
        // row.
        for (const auto& row : m.rows()) rows[row.fileName] = row.language;
        return rows;
    }

    std::vector<std::pair<std::string, std::string>> written;
};

TEST_F(SelectLanguageTest, ListsDefaultThenTheLanguageFiles) {
    SelectLanguageModel m = model("");
    ASSERT_FALSE(m.rows().empty());
    EXPECT_EQ(m.rows()[0].fileName, "Default [English]");
    EXPECT_EQ(rowsByFile(m), (std::map<std::string, std::string>{{"Default [English]", ""},
                                                                 {"Deutsch.ini", "Deutsch"},
                                                                 {"French.INI",
                                                                  "Fran\xC3\xA7"
                                                                  "ais"},
                                                                 {"Nameless.ini", ""}}));
    EXPECT_EQ(m.columnTitles(), (std::vector<std::string>{"File Name", "Language"}));
    EXPECT_EQ(m.dialog().caption, "Select Language");
}

TEST_F(SelectLanguageTest, StartsOnTheFileInUseIgnoringCase) {
    // With the flag off no file is in use, so even a matching name selects row 0, the Default row.
    EXPECT_EQ(model("deutsch.INI").selectedRow(), 0) << "flag off: no file in use";
    ASSERT_TRUE(language.useFile(folder.path() + "Deutsch.ini"));
    SelectLanguageModel m = model("deutsch.INI");
    ASSERT_GT(m.selectedRow(), 0);
    EXPECT_EQ(m.rows()[m.selectedRow()].fileName, "Deutsch.ini");
    // A name not in the folder also falls back to row 0.
    EXPECT_EQ(model("gone.ini").selectedRow(), 0);
}

TEST_F(SelectLanguageTest, OkLoadsTheChosenFileAndDefaultSwitchesBack) {
    SelectLanguageModel m = model("");
    int german = 0;
    for (std::size_t i = 0; i < m.rows().size(); ++i) {
        if (m.rows()[i].fileName == "Deutsch.ini") german = int(i);
    }
    // activate() loads the file at once and reports both settings.
    ASSERT_TRUE(m.activate(german));
    EXPECT_TRUE(language.enabled());
    EXPECT_EQ(language.string(ids::PasswordIncorrect), "Falsches Kennwort.");
    EXPECT_EQ(language.path(), folder.path() + "Deutsch.ini");

    m.select(0);
    // confirm() on the Default row switches back to the built-in texts at once.
    ASSERT_TRUE(m.confirm());
    EXPECT_FALSE(language.enabled());
    EXPECT_EQ(language.string(ids::PasswordIncorrect), "Password is incorrect.");

    using Writes = std::vector<std::pair<std::string, std::string>>;
    // Each choice writes UseLngFile before LngFile; Default writes "0" and its own row label as
    // the file name.
    EXPECT_EQ(written, (Writes{{"UseLngFile", "1"},
                               {"LngFile", "Deutsch.ini"},
                               {"UseLngFile", "0"},
                               {"LngFile", "Default [English]"}}));
}

TEST_F(SelectLanguageTest, OkWithoutASelectionAndCancelChangeNothing) {
    ASSERT_TRUE(language.useFile(folder.path() + "Deutsch.ini"));
    SelectLanguageModel m = model("Deutsch.ini");
    // Positions -1 and 99 lie outside the rows, so confirm() refuses both and writes nothing.
    m.select(-1);
    EXPECT_FALSE(m.confirm());
    m.select(99);
    EXPECT_FALSE(m.confirm());
    {
        SelectLanguageModel cancelled = model("Deutsch.ini");
        // Dropping the model without confirm() is the Cancel path: no writes, and the file stays
        // in use.
        cancelled.select(0);  // then closed with Cancel: nothing is confirmed
    }
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(language.enabled());
}

TEST_F(SelectLanguageTest, ListsAtMost254Files) {
    // 260 empty files exceed the limit; the rows are the Default row plus kMaxFiles files.
    for (int i = 0; i < 260; ++i) folder.file("l" + std::to_string(i) + ".ini", "");
    EXPECT_EQ(model("").rows().size(), 1u + SelectLanguageModel::kMaxFiles);
}

TEST_F(SelectLanguageTest, StartUpRule) {
    struct StartCase {
        int useLngFile;
        const char* lngFile;
        bool asksForDialog;
        bool enabled;
        bool writesZero;
    };
    // useLngFile 2 means a first start, which asks for the dialog, disables the file and writes
    // UseLngFile=0. 1 enables only a readable file inside the language folder. An empty name, a
    // missing file, a directory and a path leading out of the folder all leave it disabled without
    // writes, and 0 always does.
    const StartCase cases[] = {
        {2, "Deutsch.ini", true, false, true},  // first start
        {1, "Deutsch.ini", false, true, false},     {1, "", false, false, false},
        {1, "missing.ini", false, false, false},    {0, "Deutsch.ini", false, false, false},
        {1, "../Outside.ini", false, false, false},  // a file beside the language folder
        {1, "folder.ini", false, false, false},
    };
    const std::string languageFolder = folder.path() + "Language/";
    fs::create_directory(languageFolder);
    fs::copy_file(folder.path() + "Deutsch.ini", languageFolder + "Deutsch.ini");
    // Outside.ini is a readable file one level up, so its rejection can come only from the path
    // leaving the language folder.
    fs::copy_file(folder.path() + "Deutsch.ini", folder.path() + "Outside.ini");
    fs::create_directory(languageFolder + "folder.ini");
    for (const auto& c : cases) {
        written.clear();
        // Each case starts enabled on a loaded file, so an expected false shows applyAtStartup
        // turned the file off.
        language.useFile(folder.path() + "Deutsch.ini");
        const bool asks = SelectLanguageModel::applyAtStartup(
            c.useLngFile, c.lngFile, languageFolder, language,
            [this](auto& key, auto& value) { written.emplace_back(key, value); });
        const std::string label = std::to_string(c.useLngFile) + " " + c.lngFile;
        EXPECT_EQ(asks, c.asksForDialog) << label;
        EXPECT_EQ(language.enabled(), c.enabled) << label;
        EXPECT_EQ(written.size(), c.writesZero ? 1u : 0u) << label;
        // The one expected write must be UseLngFile set to "0".
        if (c.writesZero && !written.empty()) {
            EXPECT_EQ(written[0], std::make_pair(std::string("UseLngFile"), std::string("0")));
        }
    }
}

}  // namespace
}  // namespace velvane
