#pragma once
// A main frame with its window manager on the fake platform, and helpers to open and name pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "windows/CChildFrame.h"
#include "windows/CMainFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {

class WindowManagerFixture : public ::testing::Test {
  protected:
    WindowManagerFixture() {
        paths_ = AppPaths::forProgramFolder(folder_.path() + "/", folder_.path() + "/");
        std::filesystem::create_directories(paths_.userFolder);
        services_ = std::make_unique<PlatformServices>(fake_.services(view_));
        // Every navigation loads at once; a page is titled by the last part of its address.
        fake_.engines.setAutoLoad(true);
    }
    ~WindowManagerFixture() override {
        frame_.reset();
        EXPECT_EQ(fake_.dialogs.unexpectedCount(), 0u);
    }

    // The frame is made on first use, so a test can change settings before.
    CMainFrame& frame() {
        if (!frame_) frame_ = std::make_unique<CMainFrame>(*services_, paths_, settings_);
        return *frame_;
    }
    CWindowManager& wm() { return frame().windows(); }

    static std::string url(const std::string& name) { return "http://site.test/" + name; }

    // Opens a page in a new window (in the background unless activate), with the open flags
    // set before its first navigation places its tab.
    CChildFrame* openPage(const std::string& name, bool activate = false, int openFlags = 0) {
        fake_.engines.setPageTitle(url(name), name);
        // Made without navigating (no idle blank tab is around to be reused), so that the flags
        // are there when the first navigation places the tab.
        CChildFrame* window = wm().open({.mode = OpenMode::Create, .activate = activate});
        if (!window) return nullptr;
        window->openFlags = openFlags;
        window->view().navigate(url(name));
        run();
        return window;
    }
    // Pages in tab order, the first active.
    void openPages(const std::vector<std::string>& names) {
        settings_.newSequence = 0;
        for (const std::string& name : names) openPage(name);
    }

    void run() { fake_.scheduler.runPosted(); }
    void command(int id) {
        frame().onCommand(id);
        run();
    }
    void activate(const std::string& title) {
        for (int i = 0; i < wm().windowCount(); ++i)
            if (wm().tabWindow(i)->title == title) wm().activateTab(i, true);
        run();
    }
    CChildFrame* tab(const std::string& title) {
        for (int i = 0; i < wm().windowCount(); ++i)
            if (wm().tabWindow(i)->title == title) return wm().tabWindow(i);
        return nullptr;
    }

    // Titles of the tabs in order ("about:blank" for a page without one).
    std::vector<std::string> order() {
        std::vector<std::string> titles;
        for (int i = 0; i < wm().windowCount(); ++i) {
            const std::string& title = wm().tabWindow(i)->title;
            titles.push_back(title.empty() ? "about:blank" : title);
        }
        return titles;
    }
    std::string activeTitle() {
        CChildFrame* window = wm().activeWindow();
        return window ? window->title : "(none)";
    }
    std::string selectedTitle() {
        CChildFrame* window = wm().tabWindow(wm().tabs().selected());
        return window ? window->title : "(none)";
    }

    IniTestFolder folder_;
    FakePlatform fake_;
    FakeFrameView view_;
    AppPaths paths_;
    AppSettings settings_;
    std::unique_ptr<PlatformServices> services_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace velvane
