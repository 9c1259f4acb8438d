/*
 * Builds a CAddressController over the fake platform with every frame hook replaced by a recorder,
 * so a test drives the controller and compares the FrameCall list. The controller is built on the
 * first controller() call, after a test has written its ini files or store values. Its commands
 * are registered into commands_, and the navigate hook updates activeUrl_ so later goes see the
 * page they opened.
 */
#pragma once
// A controller of the address logic on the fake platform, with hooks that record what the main
// frame would have been asked to do.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "navigation/AddressBarView.h"
#include "navigation/CAddressController.h"
#include "ui/CommandTable.h"

namespace velvane {

// Keeps text, drop-down state and items in plain fields and counts focus calls to the bar and to
// the page, so tests can read them directly.
class FakeAddressBarView : public IAddressBarView {
  public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    void focus() override { ++focusCount; }
    bool listOpen() const override { return open_; }
    void toggleList() override { open_ = !open_; }
    void setItems(const std::vector<std::string>& items) override { this->items = items; }
    void focusPage() override { ++pageFocusCount; }

    std::string text_;
    bool open_ = false;
    int focusCount = 0;
    int pageFocusCount = 0;
    std::vector<std::string> items;
};

// One thing the controller asked of the main frame.
struct FrameCall {
    std::string what;  // "open", "navigate", "search", "searchText", "command", "post", "find"
    std::string url;   // address, search text
    int mode = 0;      // open: mode * 10 + navigation type; search: one-shot mode; command id
    bool newWindow = false;
    bool activate = false;
    bool direct = false;
    bool operator==(const FrameCall&) const = default;
};

// Lets gtest print a FrameCall when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, const FrameCall& call) {
    return out << call.what << "(" << call.url << ", mode " << call.mode << ", new "
               << call.newWindow << ", activate " << call.activate << ", direct " << call.direct
               << ")";
}

// Recorded activation applies to new windows only.
inline FrameCall navigated(const std::string& url, bool newWindow = false, bool activate = false) {
    return {"navigate", url, 0, newWindow, activate, false};
}
// 12 is mode 1 with target Address (2) in the open hook's mode * 10 + target encoding.
inline FrameCall opened(const std::string& url, bool activate = false, int modeAndType = 12) {
    return {"open", url, modeAndType, false, activate, false};
}
// The other fields keep their defaults: no new window and no activation.
inline FrameCall searched(const std::string& text, int mode) {
    return {"search", text, mode};
}

class AddressTest : public ::testing::Test {
  protected:
    // Program and data folder are the same temporary folder; the user folder is created so that
    // writeFile and the settings file have a place to go.
    AddressTest() {
        paths_ = AppPaths::forProgramFolder(folder_.path() + "/", folder_.path() + "/");
        std::filesystem::create_directories(paths_.userFolder);
        services_ = std::make_unique<PlatformServices>(fake_.services(frameView_));
    }

    // Made on first use, so that a test can prepare the stores it reads at construction.
    CAddressController& controller() {
        if (controller_) return *controller_;
        controller_ = std::make_unique<CAddressController>(*services_, paths_, settings_);
        CAddressController& c = *controller_;
        // A fixed local-network prefix keeps results the same on every machine.
        c.resolveLocalNetwork = [] { return std::string("http://192.168."); };
        c.setView(&bar_);
        c.hooks.open = [this](const OpenRequest& request) {
            // Recorded as the stored numbers: mode * 10 + navigation type.
            const int target = request.target == OpenTarget::HomePage  ? 1
                               : request.target == OpenTarget::Address ? 2
                                                                       : 0;
            calls_.push_back({"open", request.url, static_cast<int>(request.mode) * 10 + target,
                              false, request.activate, false});
            return true;
        };
        c.hooks.activeUrl = [this] { return activeUrl_; };
        c.hooks.navigate = [this](const std::string& url, const NavigationTarget& target) {
            calls_.push_back({"navigate", url, 0, target.newWindow,
                              target.newWindow && target.activate, target.direct});
            // The current page changes unless a new window opened in the background, so activeUrl_
            // tracks the page the user would see.
            if (!target.newWindow || target.activate) activeUrl_ = url;
        };
        c.hooks.homePage = [] { return std::string("http://home.test/"); };
        // The search text is held here and recorded with the mode when runSearch fires, so
        // searched() compares against the text set last.
        c.hooks.setSearchText = [this](const std::string& text) { searchText_ = text; };
        c.hooks.runSearch = [this](int mode) { calls_.push_back(searched(searchText_, mode)); };
        c.hooks.runCommand = [this](int id) { calls_.push_back({"command", {}, id}); };
        c.hooks.postCommand = [this](int id) { calls_.push_back({"post", {}, id}); };
        c.hooks.findInPage = [this](bool backwards) {
            calls_.push_back({"find", backwards ? "previous" : "next"});
        };
        // Tests that run commands through commands_ must call controller() first so that these
        // registrations exist.
        c.registerCommands(commands_);
        return c;
    }

    void hold(bool control, bool shift, bool alt) { fake_.modifierKeys.set(control, shift, alt); }
    void writeFile(const std::string& name, const std::string& text) {
        IniTestFolder::put(paths_.userFolder + name, text);
    }

    IniTestFolder folder_;
    FakePlatform fake_;
    FakeFrameView frameView_;
    AppPaths paths_;
    AppSettings settings_;
    std::unique_ptr<PlatformServices> services_;
    FakeAddressBarView bar_;
    CommandTable commands_;
    // A page is open by default; tests reset this value to model an empty window.
    std::optional<std::string> activeUrl_ = std::string("http://current.test/page.htm");
    std::string searchText_;
    std::vector<FrameCall> calls_;
    // Declared last, so it is destroyed first, before the objects it was constructed from.
    std::unique_ptr<CAddressController> controller_;
};

}  // namespace velvane
