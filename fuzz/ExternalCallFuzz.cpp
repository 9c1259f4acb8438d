// Any message of the extension's window.external decodes without a crash, and a call that passes
// never starts a command for a page outside the program folder, even with a user who answers
// Yes to every question. Input: one byte choosing the calling page, then the payload.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "engine/CExternalObject.h"
#include "engine/ExternalCall.h"
#include "fake/FakeDialogs.h"

namespace {

using namespace velvane;

class YesDialogs : public FakeDialogs {
  public:
    int messageBox(const std::string&, const std::string&, int) override {
        return MessageBox::IdYes;
    }
};

bool startsWithFile(const std::string& address) {
    std::string head;
    for (std::size_t i = 0; i < address.size() && i < 5; ++i)
        head += static_cast<char>(std::tolower(static_cast<unsigned char>(address[i])));
    return head == "file:";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fuzz::ScratchFolder folder;
    const std::string program = folder.path() + "program/";
    std::filesystem::create_directories(program);
    const std::string inside = folder.put("program/page.htm", "<p>");
    folder.put("outside.htm", "<p>");

    auto call =
        ExternalCall::decode(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!call) return 0;
    const bool viewInside = (data[0] & 1) != 0;
    call->viewAddress = viewInside ? "file://" + inside : "http://evil.test/page.htm";

    YesDialogs dialogs;
    bool ran = false;
    CExternalObject::Hooks hooks;
    hooks.runCommand = [&ran](int) { ran = true; };
    hooks.menuText = [](int) { return std::string("Clean (All)"); };
    hooks.addFavorite = [](const std::string&, const std::string&) {};
    hooks.addProxy = [](const std::string&, const std::string&, int, int) { return true; };
    hooks.proxiesChanged = [] {};
    CExternalObject external(dialogs, program, hooks);
    external.onCall(*call);
    if (ran && (!viewInside || !startsWithFile(call->frameAddress) ||
                !CExternalObject::isProgramFolderPage(call->frameAddress, program)))
        std::abort();
    return 0;
}
