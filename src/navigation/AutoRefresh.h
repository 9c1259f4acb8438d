#pragma once
#include <optional>
#include <string>
#include <variant>

namespace velvane {

class CFixedHtmlView;
class CWindowManager;
class CommandTable;
class IDialogs;
class IScheduler;
struct AppSettings;

// Auto refresh: a page reloads itself every so many seconds while it is switched on, also in
// the background; the active page only when AutoRefreshActive says so.
class AutoRefresh {
  public:
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 10000;

    AutoRefresh(IScheduler& scheduler, IDialogs& dialogs, AppSettings& settings,
                CWindowManager& windows);

    // The four commands: on the active page, and the tab menu's on the right-clicked tab.
    void registerCommands(CommandTable& commands);

    void toggle(CFixedHtmlView& view);
    // The "Set Refresh Frequency" dialog for the view.
    void askFrequency(CFixedHtmlView& view);
    bool running(const CFixedHtmlView& view) const;

    // What the frequency field holds: the number of seconds, or the message that refuses it.
    static std::variant<int, std::string> parseFrequency(const std::string& text);

  private:
    void startTimer(CFixedHtmlView& view);
    void tick(CFixedHtmlView& view);

    IScheduler& scheduler_;
    IDialogs& dialogs_;
    AppSettings& settings_;
    CWindowManager& windows_;
};

}  // namespace velvane
