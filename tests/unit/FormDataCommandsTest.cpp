/*
 * Tests saving a page's form fields into the form data file, filling them back, and the dialog
 * model that edits that file. The fake page engine's script handler stands in for the page.
 * Scripts starting "(function(actions" are fill scripts: they are recorded in applied_ and
 * answered with appliedCount_. Any other script is answered with the snapshot_ JSON. Snapshot rows
 * give tag, type, name, value, checked flag, selected index and form number. The tests check the
 * INI text written, the fill script rows, the status text and the settings, all through commands
 * sent to the window manager fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "WindowManagerFixture.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "fake/FakePageEngine.h"
#include "pagedata/CFormData.h"
#include "pagedata/FormDataDialogModel.h"
#include "pagedata/LetterEncoding.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

// A page with a text field, a text area, a check box, a radio group and a select, all in form 0.
constexpr const char* kSnapshot =
    R"([["input","text","user","bob",false,-1,0],)"
    R"(["textarea","","note","line 1\r\nline 2",false,-1,0],)"
    R"(["input","checkbox","keep","on",true,-1,0],)"
    R"(["input","radio","size","s",false,-1,0],["input","radio","size","m",true,-1,0],)"
    R"(["select","","pick","",false,2,0]])";

class FormDataCommandsTest : public WindowManagerFixture {
  protected:
    FakePageEngine& page(const std::string& name) {
        CChildFrame* window = openPage(name, true);
        auto& engine = static_cast<FakePageEngine&>(window->view().engine());
        // appliedCount_ is the fill result the status reports, set independently of how many rows
        // the script holds.
        engine.setScriptHandler([this](const std::string& code) -> std::optional<ScriptResult> {
            if (code.starts_with("(function(actions")) {
                applied_.push_back(code);
                return ScriptResult{true, std::to_string(appliedCount_)};
            }
            return ScriptResult{true, snapshot_};
        });
        return engine;
    }
    std::string fileText() { return IniTestFolder::get(paths_.formDataFile).value_or(""); }
    const std::string& status() { return view_.statusText; }

    std::string snapshot_ = kSnapshot;
    std::vector<std::string> applied_;
    int appliedCount_ = 5;
};

TEST_F(FormDataCommandsTest, SaveWritesTheEntryAndFillAppliesItBack) {
    page("form");
    command(cmd::SaveForm);
    EXPECT_EQ(fileText(),
              "[http://site.test/form]\r\nuser=bob\r\nnote=line 1\\r\\nline 2\r\nkeep=1\r\n"
              "size=1\r\npick=2\r\n");
    // Five names are saved: the two radio buttons share one name and count once.
    EXPECT_EQ(status(), str(ids::FormDataSavedCount) + "5");

    command(cmd::FillForm);
    ASSERT_EQ(applied_.size(), 1u);
    const std::string& script = applied_[0];
    EXPECT_NE(script.find(R"([0,0,"user","bob",false,-1])"), std::string::npos) << script;
    EXPECT_NE(script.find(R"([1,1,"note","line 1\u000d\u000aline 2",false,-1])"),
              std::string::npos);
    EXPECT_NE(script.find(R"([2,2,"keep","",true,-1])"), std::string::npos);
    EXPECT_NE(script.find(R"([4,3,"size","",true,-1])"), std::string::npos);
    // Fill rows start with the snapshot row index. Radio row 3 is not filled. Row 4 is set
    // checked, matching the saved size=1, which is the checked button's position within its group.
    EXPECT_EQ(script.find(R"([3,3,)"), std::string::npos);
    EXPECT_NE(script.find(R"([5,4,"pick","",false,2])"), std::string::npos);
    // The trailing argument is -1 here and 0 when the next test expects a submit.
    EXPECT_TRUE(script.ends_with("],-1)")) << "no submit without FormAutoSubmit";
    EXPECT_EQ(status(), str(ids::FormDataFilledCount) + "5");
}

TEST_F(FormDataCommandsTest, AutoSubmitFollowsTheEntryAndTheModifierKeys) {
    page("form");
    command(cmd::SaveForm);
    // FormAutoSubmit is written after saving, into the same section the save created.
    FormDataFile(paths_.formDataFile).write("http://site.test/form", "FormAutoSubmit", "1");
    struct Case {
        const char* what;
        bool shift, control;
        const char* autoSubmit;
        bool submits;
    };
    // Shift stops a submit even when Ctrl is held or the entry asks for one. Ctrl alone submits
    // even when the entry says "0".
    const Case cases[] = {
        {"entry asks", false, false, "1", true},
        {"Shift never submits", true, false, "1", false},
        {"Shift wins over Ctrl", true, true, "1", false},
        {"Ctrl always submits", false, true, "0", true},
        {"entry does not ask", false, false, "0", false},
    };
    for (const Case& c : cases) {
        FormDataFile(paths_.formDataFile)
            .write("http://site.test/form", "FormAutoSubmit", c.autoSubmit);
        fake_.modifierKeys.set(c.control, c.shift, false);
        applied_.clear();
        command(cmd::FillForm);
        ASSERT_EQ(applied_.size(), 1u) << c.what;
        EXPECT_EQ(applied_[0].ends_with("],0)"), c.submits) << c.what;
    }
    // Released so the pressed keys do not carry into later commands.
    fake_.modifierKeys.releaseAll();
}

TEST_F(FormDataCommandsTest, FillPasswordRightWrongOrCancelled) {
    page("form");
    command(cmd::SaveForm);
    // The record comes from the secrets store for "pw" and is put in the entry's FormFillPwd
    // value.
    const std::string record = *frame().formData().secrets().passwordRecord("pw");
    FormDataFile(paths_.formDataFile).write("http://site.test/form", "FormFillPwd", record);
    struct Case {
        std::optional<std::string> typed;
        bool fills;
        bool complains;
    };
    // The check is case-sensitive: "PW" is refused with a message. Cancelling fills nothing and
    // shows no message.
    const Case cases[] = {{"pw", true, false}, {"PW", false, true}, {std::nullopt, false, false}};
    for (const Case& c : cases) {
        applied_.clear();
        fake_.dialogs.answerPassword(c.typed);
        // The message answer is queued only in the case that expects one.
        if (c.complains) fake_.dialogs.answerMessageBox(MessageBox::IdOk, "incorrect");
        command(cmd::FillForm);
        EXPECT_EQ(applied_.size(), c.fills ? 1u : 0u) << c.typed.value_or("(cancel)");
    }
}

// The second save adds mail to the existing [General] section and keeps the earlier values. A page
// with no entry of its own fills from General, and its "USER" field is expected to take the saved
// "user" value.
TEST_F(FormDataCommandsTest, GeneralEntryMergesAndFillsOtherSites) {
    page("form");
    command(cmd::SaveGeneralForm);
    snapshot_ = R"([["input","email","mail","me@x.test",false,-1,-1]])";
    command(cmd::SaveGeneralForm);
    EXPECT_EQ(fileText(), std::string("[General]\r\nuser=bob\r\nnote=line 1\\r\\nline 2\r\n") +
                              "keep=1\r\nsize=1\r\npick=2\r\nmail=me@x.test\r\n");

    page("elsewhere");
    snapshot_ = R"([["input","text","USER","",false,-1,-1]])";
    command(cmd::FillForm);
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_NE(applied_[0].find(R"([0,0,"USER","bob",false,-1])"), std::string::npos);
}

TEST_F(FormDataCommandsTest, EncipheredValuesFillBackAndTamperedOnesAreReported) {
    settings_.encryptStringItem = 1;
    page("form");
    snapshot_ = R"([["input","password","pw","hunter2",false,-1,0],)"
                R"(["input","text","old","",false,-1,0],["input","text","bad","",false,-1,0]])";
    command(cmd::SaveForm);
    // With encryptStringItem on, no saved value holds the plain text, and values start with
    // "$xc1$".
    EXPECT_EQ(fileText().find("hunter2"), std::string::npos);
    const FormDataFile file(paths_.formDataFile);
    ASSERT_TRUE(file.value("http://site.test/form", "pw")->starts_with("$xc1$"));
    // A value in the older letter form, and a cipher value changed in the file.
    const LetterKey dataKey = *parseLetterKey(settings_.formDataLetterKey);
    file.write("http://site.test/form", "old", letterEncode("legacy", dataKey));
    std::string bad = *file.value("http://site.test/form", "pw");
    // The character at index 10 is always changed, to 'y' if it was 'x' and to 'x' otherwise.
    bad[10] = bad[10] == 'x' ? 'y' : 'x';
    file.write("http://site.test/form", "bad", bad);

    // Two is the number of values expected to be filled: pw and the letter-form old.
    appliedCount_ = 2;
    command(cmd::FillForm);
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_NE(applied_[0].find(R"([0,0,"pw","hunter2",false,-1])"), std::string::npos);
    EXPECT_NE(applied_[0].find(R"([1,0,"old","legacy",false,-1])"), std::string::npos);
    // The tampered value's row 2 is left out of the script, and the status reports one refused
    // value.
    EXPECT_EQ(applied_[0].find(R"([2,)"), std::string::npos);
    EXPECT_NE(status().find(str(ids::FormDataFilledCount) + "2"), std::string::npos);
    EXPECT_NE(status().find(replaceAll(str(ids::FormValuesRefused), "%1", "1")), std::string::npos);
}

// 5000 fields must pass through one save and one fill script. Row 4999 appearing shows the script
// was not cut.
TEST_F(FormDataCommandsTest, ManyFieldsSaveInOneWriteAndFillWhole) {
    std::string rows = "[";
    for (int i = 0; i < 5000; ++i)
        rows += (i ? "," : "") + std::string(R"(["input","text","f)") + std::to_string(i) +
                R"(","v)" + std::to_string(i) + R"(",false,-1,0])";
    snapshot_ = rows + "]";
    page("big");
    command(cmd::SaveForm);
    EXPECT_EQ(status(), str(ids::FormDataSavedCount) + "5000");
    command(cmd::FillForm);
    ASSERT_EQ(applied_.size(), 1u);
    EXPECT_NE(applied_[0].find(R"([4999,0,"f4999","v4999",false,-1])"), std::string::npos);
}

// Without a page, neither command creates the file. A page with no matching entry gets no fill
// script and the status stays empty.
TEST_F(FormDataCommandsTest, NothingHappensWithoutAPageOrAnEntry) {
    command(cmd::SaveForm);
    command(cmd::FillForm);
    EXPECT_FALSE(std::filesystem::exists(paths_.formDataFile));
    page("form");
    command(cmd::FillForm);
    EXPECT_TRUE(applied_.empty());
    EXPECT_EQ(status(), "");
}

class FormDataDialogTest : public FormDataCommandsTest {
  protected:
    void SetUp() override {
        // The dialog hook runs whatever dialogRun_ the test sets, or returns false when none is
        // set.
        frame().formData().hooks().dialog = [this](FormDataDialogModel& model) {
            return dialogRun_ ? dialogRun_(model) : false;
        };
        // Site a.test has one value, an empty FormFillPwd and auto submit on; b.test holds one
        // plain value.
        IniTestFolder::put(paths_.formDataFile,
                           "[http://a.test/]\r\nuser=bob\r\nFormFillPwd=\r\nFormAutoSubmit=1\r\n"
                           "[http://b.test/]\r\nk=v\r\n");
    }
    std::function<bool(FormDataDialogModel&)> dialogRun_;
};

// With no main password, the first SetFormData opens the dialog, where one is set. It is stored as
// an argon2id hash, both in settings_ and in the settings file. A wrong password with its message,
// or a cancel, keeps the dialog closed. The right password opens it again, as does a password
// saved in the older letter form.
TEST_F(FormDataDialogTest, MainPasswordGuardsTheDialogAndIsStoredAsAHash) {
    int shown = 0;
    dialogRun_ = [&](FormDataDialogModel& model) {
        ++shown;
        if (shown == 1) {
            fake_.dialogs.answerPassword("main");
            EXPECT_TRUE(model.setMainPassword());
        }
        return true;
    };
    // A settings file laid out readable by all becomes the owner's alone with the hash in it.
    IniTestFolder::put(paths_.settingsFile, "[Settings]\r\n");
    ::chmod(paths_.settingsFile.c_str(), 0644);
    command(cmd::SetFormData);
    EXPECT_TRUE(settings_.formMainPwd.starts_with("$argon2id$"));
    EXPECT_EQ(IniFile(paths_.settingsFile).find("Settings", "FormMainPwd"), settings_.formMainPwd);
    struct stat info {};
    ASSERT_EQ(::stat(paths_.settingsFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    fake_.dialogs.answerPassword("wrong");
    fake_.dialogs.answerMessageBox(MessageBox::IdOk, "incorrect");
    command(cmd::SetFormData);
    fake_.dialogs.answerPassword(std::nullopt);
    command(cmd::SetFormData);
    EXPECT_EQ(shown, 1);
    fake_.dialogs.answerPassword("main");
    command(cmd::SetFormData);
    EXPECT_EQ(shown, 2);

    // A main password in the older letter form is still accepted.
    const LetterKey key = *parseLetterKey(settings_.formPasswordLetterKey);
    settings_.formMainPwd = letterEncode("old", key);
    fake_.dialogs.answerPassword("old");
    command(cmd::SetFormData);
    EXPECT_EQ(shown, 3);
}

// Each model button is expected to change the file at once, so returning false still keeps the
// edit and the deletion. Only the encrypt switch is dropped. openSection opens the typed address
// in a page, which activeTitle shows as "edited".
TEST_F(FormDataDialogTest, ButtonsActOnTheFileAtOnce) {
    dialogRun_ = [&](FormDataDialogModel& model) {
        EXPECT_EQ(model.sections(), (std::vector<std::string>{"http://a.test/", "http://b.test/"}));
        model.select(0);
        EXPECT_EQ(model.items(), (std::vector<IniEntry>{{"user", "bob"}}));
        EXPECT_TRUE(model.autoSubmit());
        fake_.dialogs.answerInput("alice", "Input Form Item Data:");
        EXPECT_TRUE(model.editItem(0));
        EXPECT_TRUE(model.setAutoSubmit(false));
        fake_.dialogs.answerPassword("fill");
        EXPECT_TRUE(model.setFillPassword());
        fake_.engines.setPageTitle("http://a.test/edited", "edited");
        fake_.dialogs.answerInput("http://a.test/edited");
        EXPECT_TRUE(model.openSection(0));
        EXPECT_TRUE(model.deleteForm());
        EXPECT_EQ(model.sections(), std::vector<std::string>{"http://b.test/"});
        // After the selected entry is deleted, the selection falls to the first remaining entry.
        EXPECT_EQ(model.selected(), 0);
        model.encrypt = true;
        return false;  // Cancel drops the switch, but not what the buttons did
    };
    command(cmd::SetFormData);
    EXPECT_EQ(settings_.encryptStringItem, 0);
    EXPECT_EQ(fileText(), "[http://b.test/]\r\nk=v\r\n");
    EXPECT_EQ(activeTitle(), "edited");

    // The deleted entry's values were written first: check through a fresh file.
    IniTestFolder::put(paths_.formDataFile, "[http://a.test/]\r\nuser=bob\r\n");
    dialogRun_ = [&](FormDataDialogModel& model) {
        model.select(0);
        fake_.dialogs.answerInput("alice");
        model.editItem(0);
        fake_.dialogs.answerPassword("fill");
        model.setFillPassword();
        model.encrypt = true;
        return true;
    };
    command(cmd::SetFormData);
    EXPECT_EQ(settings_.encryptStringItem, 1);
    const FormDataFile file(paths_.formDataFile);
    EXPECT_EQ(file.value("http://a.test/", "user"), "alice");
    EXPECT_TRUE(file.value("http://a.test/", "FormFillPwd")->starts_with("$argon2id$"));
    // Accepting the dialog stores the encrypt switch in settings_ and in the settings file.
    EXPECT_EQ(IniFile(paths_.settingsFile).readInt("Settings", "EncryptStringItem", 0), 1);

    dialogRun_ = [&](FormDataDialogModel& model) {
        fake_.dialogs.answerMessageBox(MessageBox::IdNo, "delete all");
        // deleteAll acts only on a Yes answer, and then removes the file itself.
        EXPECT_FALSE(model.deleteAll());
        fake_.dialogs.answerMessageBox(MessageBox::IdYes, "delete all");
        EXPECT_TRUE(model.deleteAll());
        EXPECT_TRUE(model.sections().empty());
        return true;
    };
    command(cmd::SetFormData);
    EXPECT_FALSE(std::filesystem::exists(paths_.formDataFile));
}

TEST(FormDataDialogModelTest, ShownValuesAreValidAndCut) {
    EXPECT_EQ(FormDataDialogModel::shownValue("ab"), "ab");
    // A byte that is not valid UTF-8, here 0xFF, comes out as the two-byte sequence C3 BF, so
    // shown text is always valid UTF-8.
    EXPECT_EQ(FormDataDialogModel::shownValue("a\xFF"), "a\xC3\xBF");
    const std::string shown = FormDataDialogModel::shownValue(std::string(10000, 'x'));
    // Longer values are cut to kShownValueLimit characters followed by "...".
    EXPECT_EQ(shown, std::string(FormDataDialogModel::kShownValueLimit, 'x') + "...");
}

}  // namespace
}  // namespace velvane
