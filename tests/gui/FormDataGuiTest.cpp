// Form data in the whole program: a filled form is saved, the page loaded anew and filled back
// through the real engine; fields in frames are left alone; the Set Form Data dialog lists the
// saved entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "app/settings/IniFile.h"
#include "gtk/GtkProgram.h"
#include "pagedata/CFormData.h"
#include "ui/CommandIds.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"

namespace velvane::gui {
namespace {

// Every change event the page hears is counted, as a page's own checks would see them.
constexpr const char* kFormPage =
    "<form autocomplete=\"off\" onsubmit=\"return false\">"
    "<input name=\"user\"><textarea name=\"note\"></textarea>"
    "<select name=\"pick\"><option>a</option><option>b</option><option>c</option></select>"
    "<input type=\"radio\" name=\"size\" value=\"s\"><input type=\"radio\" name=\"size\" "
    "value=\"m\"><input type=\"radio\" name=\"size\" value=\"l\">"
    "<input type=\"checkbox\" name=\"keep\"></form>"
    "<iframe srcdoc=\"<input name=inframe>\"></iframe>"
    "<script>window.changes=0;document.addEventListener('change',function(){window.changes++;});"
    "</script>";

// Reads the whole form back as one JSON array: the user and note values, the select's index, the
// index of the checked radio (-1 when none is checked), the checkbox, the page's change count and
// the iframe input's value.
constexpr const char* kFieldsScript =
    "[document.forms[0].user.value,document.forms[0].note.value,"
    "document.forms[0].pick.selectedIndex,"
    "Array.prototype.findIndex.call(document.forms[0].size,function(r){return r.checked;}),"
    "document.forms[0].keep.checked,window.changes,"
    "document.querySelector('iframe').contentDocument.querySelector('input').value]";

// Members are destroyed in reverse order, so program_ goes before server_ and folder_ that it
// uses.
class FormDataGuiTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // program_ stays null when a test fails before start(), so there is no program to exit.
        if (program_) program_->app().exitSequence(true);
    }
    // Waits for the "Form" title and a complete document; script() answers in JSON, hence the
    // quoted "complete".
    CMainFrame& start(const std::string& url) {
        program_ = folder_.startProgram(url);
        CMainFrame& frame = *program_->app().frame();
        EXPECT_TRUE(waitUntil([&] {
            return frame.activePage() && frame.activePage()->title == "Form" &&
                   script(engine(frame), "document.readyState") == "\"complete\"";
        }));
        return frame;
    }
    // Needs an active page: activePage() is dereferenced unchecked.
    static IPageEngine& engine(CMainFrame& frame) { return frame.activePage()->view().engine(); }

    ProgramFolder folder_;
    LoopbackServer server_;
    std::unique_ptr<GtkProgram> program_;
};

TEST_F(FormDataGuiTest, SavedFormFillsBackAfterThePageIsLoadedAnew) {
    server_.serveHtml("/form", "Form", kFormPage);
    const std::string url = server_.url("/form");
    CMainFrame& frame = start(url);
    // The trailing 1 gives the script a known result, and window.marker tells this document from
    // the one loaded anew.
    ASSERT_EQ(
        script(engine(frame),
               "var f=document.forms[0];f.user.value='bob \u00e9';"
               "f.note.value='line 1\\nline 2\\n';f.pick.selectedIndex=2;f.size[1].checked=true;"
               "f.keep.checked=true;document.querySelector('iframe').contentDocument"
               ".querySelector('input').value='framed';window.marker=1;1"),
        "1");

    frame.onCommand(cmd::SaveForm);
    const IniFile file(folder_.path() + "User/FormData.ini");
    // Saving is waited for through the user entry before the other entries are read.
    ASSERT_TRUE(waitUntil([&] { return file.find(url, "user").has_value(); }));
    // The note's line breaks are stored as a backslash and an n.
    EXPECT_EQ(file.find(url, "note"), "line 1\\nline 2\\n");
    // The radio group is saved as the index of its checked button, here the second ("m").
    EXPECT_EQ(file.find(url, "size"), "1");
    // The field inside the iframe is not saved.
    EXPECT_EQ(file.find(url, "inframe"), std::nullopt);
    // Only the owner may read and write the file: 0600.
    EXPECT_EQ(std::filesystem::status(file.path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A new document has no window.marker, which is how the wait knows the old page is gone.
    frame.activePage()->view().navigate(url);
    ASSERT_TRUE(waitUntil([&] {
        return script(engine(frame), "window.marker===undefined&&document.readyState") ==
               "\"complete\"";
    }));
    // A fresh load shows empty fields and no change events yet.
    ASSERT_EQ(script(engine(frame), kFieldsScript), R"(["","",0,-1,false,0,""])");

    frame.onCommand(cmd::FillForm);
    // Five changes, one each for user, note, pick, size and keep; the iframe field stays empty.
    const std::string filled = "[\"bob \xC3\xA9\",\"line 1\\nline 2\\n\",2,1,true,5,\"\"]";
    // On failure the message shows what the fields hold.
    EXPECT_TRUE(waitUntil([&] { return script(engine(frame), kFieldsScript) == filled; }))
        << script(engine(frame), kFieldsScript);
}

TEST_F(FormDataGuiTest, SetFormDataListsTheSavedEntries) {
    server_.serveHtml("/form", "Form", kFormPage);
    // Two sections with CRLF line endings are written before the program starts.
    std::ofstream(folder_.path() + "User/FormData.ini", std::ios::binary)
        << "[http://a.test/]\r\nuser=bob\r\n[http://b.test/]\r\nk=v\r\n";
    CMainFrame& frame = start(server_.url("/form"));
    int urls = -1;
    // The handler is set up before the command so it runs when the dialog appears, counts the URL
    // rows, then cancels.
    answerDialogWhenShown(
        [](Gtk::Dialog& dialog) { return dialog.get_name() == "form-data-dialog"; },
        [&](Gtk::Dialog& dialog) {
            Gtk::TreeView* list = &named<Gtk::TreeView>(dialog, "form-urls");
            urls = static_cast<int>(list->get_model()->children().size());
        },
        Gtk::RESPONSE_CANCEL);
    frame.onCommand(cmd::SetFormData);
    // One row for each section in the file.
    EXPECT_EQ(urls, 2);
}

}  // namespace
}  // namespace velvane::gui
