/*
 * Records each page engine event as one text line: the event name, then its address or value. A
 * subframe event gets " frame" added, and a navigation with post data gets " POST". The
 * beforeNavigate, newWindow and loadFailed hooks, when set, run after the line is written, so a
 * test acting on an event still finds it recorded.
 */
#pragma once
// Page events written as one line each, for tests that compare the order of events.
#include <functional>
#include <string>
#include <vector>

#include "platform/PageEngine.h"

namespace velvane {

class EventLines : public IPageEngineEvents {
  public:
    std::vector<std::string> lines;
    std::function<void(NavigationInfo&)> beforeNavigate;
    std::function<void(NewWindowInfo&)> newWindow;
    std::function<void(const std::string& url)> loadFailed;

    void onBeforeNavigate2(NavigationInfo& info) override {
        // A subframe navigation with post data ends in " frame POST", with frame always before
        // POST.
        lines.push_back("BeforeNavigate2 " + info.url + (info.topLevel ? "" : " frame") +
                        (info.postDataSize > 0 ? " POST" : ""));
        if (beforeNavigate) beforeNavigate(info);
    }
    void onNewWindow2(NewWindowInfo& info) override {
        lines.push_back("NewWindow2 " + info.url);
        if (newWindow) newWindow(info);
    }
    void onNavigateComplete2(const std::string& url, bool topLevel) override {
        lines.push_back("NavigateComplete2 " + url + (topLevel ? "" : " frame"));
    }
    void onDocumentComplete(const std::string& url, bool topLevel) override {
        lines.push_back("DocumentComplete " + url + (topLevel ? "" : " frame"));
    }
    void onTitleChange(const std::string& title) override {
        lines.push_back("TitleChange " + title);
    }
    void onStatusTextChange(const std::string& text) override {
        lines.push_back("StatusTextChange " + text);
    }
    void onProgressChange(long progress, long progressMax) override {
        lines.push_back("ProgressChange " + std::to_string(progress) + "/" +
                        std::to_string(progressMax));
    }
    void onCommandStateChange(HistoryCommand command, bool enable) override {
        // The history command is written as its integer value.
        lines.push_back("CommandStateChange " + std::to_string(static_cast<int>(command)) +
                        (enable ? " on" : " off"));
    }
    void onLoadFailed(const std::string& url, const std::string& reason) override {
        // The reason follows the address after one space, which is where eventOrder cuts it off.
        lines.push_back("LoadFailed " + url + " " + reason);
        if (loadFailed) loadFailed(url);
    }
};

}  // namespace velvane
