#pragma once
#include <functional>
#include <memory>
#include <string>

#include "history/HistoryStore.h"

namespace velvane {

class CWindowManager;
class CommandTable;
struct AppPaths;
struct AppSettings;
struct PageEventHooks;
struct PlatformServices;

// The history as the main frame has it: records the pages' committed loads and titles into the
// store, offers it to the address bar, opens its pages and cleans it ("Clean &History").
class HistoryFeature {
  public:
    HistoryFeature(PlatformServices& platform, const AppPaths& paths, const AppSettings& settings,
                   PageEventHooks& pageHooks, CWindowManager& windows);
    ~HistoryFeature();
    HistoryFeature(const HistoryFeature&) = delete;
    HistoryFeature& operator=(const HistoryFeature&) = delete;

    HistoryStore& store() { return *store_; }
    IClock& clock();
    void registerCommands(CommandTable& commands);

    // Opens a page of the history: in a new page window when HisInNewWindow is set, for a
    // middle click, or when no page is open; otherwise in the active page.
    void openPage(const std::string& url, bool middleClick);
    // Empties the history and the engine's own records of visited sites.
    void clean();

    struct Hooks {
        // The engine's records of visited sites (filled by the toolkit's side).
        std::function<void()> clearEngineRecords;
    } hooks;
    // The side bar reloads when the history changes.
    std::function<void()> onChanged;

  private:
    PlatformServices& platform_;
    const AppSettings& settings_;
    CWindowManager& windows_;
    std::unique_ptr<HistoryStore> store_;
};

}  // namespace velvane
