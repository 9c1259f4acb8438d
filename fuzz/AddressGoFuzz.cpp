// Enter in the address bar on any typed text and any modifier keys, on the fake platform: no
// crash, and a script address never opens a window of its own. Input: one byte of keys, the text.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "navigation/AddressBarView.h"
#include "navigation/CAddressController.h"
#include "ui/CommandTable.h"

namespace {

using namespace velvane;

class QuietAddressBar : public IAddressBarView {
  public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    void focus() override {}
    bool listOpen() const override { return false; }
    void toggleList() override {}
    void setItems(const std::vector<std::string>&) override {}
    void focusPage() override {}

  private:
    std::string text_;
};

// What the engine would take for a script address: "javascript:" or "vbscript:" after any
// leading white space and control bytes, in any letter case.
bool isScriptAddress(std::string_view url) {
    std::size_t at = 0;
    while (at < url.size() && static_cast<unsigned char>(url[at]) <= ' ') ++at;
    std::string head;
    for (; at < url.size() && head.size() < 12; ++at) {
        const char c = url[at];
        if (c == '\t' || c == '\n' || c == '\r') continue;  // the engine drops these inside
        head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return head.rfind("javascript:", 0) == 0 || head.rfind("vbscript:", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fuzz::ScratchFolder folder;
    const AppPaths paths = AppPaths::forProgramFolder(folder.path(), folder.path());
    std::filesystem::create_directories(paths.userFolder);
    folder.put("User/SearchEngine.ini",
               "[SearchEngine]\r\nN0=web\r\nS0=http://search.test/?q=%u\r\nC0=1\r\n"
               "N1=g\r\nS1=http://g.test/?q=%s\r\n");
    FakePlatform fake;
    FakeFrameView frameView;
    PlatformServices services = fake.services(frameView);
    AppSettings settings;
    QuietAddressBar bar;
    CommandTable commands;
    CAddressController controller(services, paths, settings);
    controller.resolveLocalNetwork = [] { return std::string("http://192.168."); };
    controller.setView(&bar);
    controller.hooks.open = [](const OpenRequest& request) {
        if (isScriptAddress(request.url)) std::abort();
        return true;
    };
    controller.hooks.activeUrl = [] { return std::optional<std::string>("http://current.test/"); };
    controller.hooks.navigate = [](const std::string& url, const NavigationTarget& target) {
        if (target.newWindow && isScriptAddress(url)) std::abort();
    };
    controller.hooks.homePage = [] { return std::string("http://home.test/"); };
    controller.hooks.setSearchText = [](const std::string&) {};
    controller.hooks.runSearch = [](int) {};
    controller.hooks.runCommand = [](int) {};
    controller.hooks.postCommand = [](int) {};
    controller.hooks.findInPage = [](bool) {};
    controller.registerCommands(commands);

    const Modifiers keys{(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0};
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    controller.go(text, keys);
    return 0;
}
