/*
 * Runs one scheduler timer per page view, keyed by the view's address and its refresh-timer slot,
 * reloading the page every refreshInterval seconds while the view's autoRefresh flag is on. toggle
 * flips that flag and starts or kills the timer; askFrequency validates a new interval through
 * parseFrequency and restarts a running timer with it; tick decides on each firing whether to
 * refresh. registerCommands binds these to the active page and the right-clicked tab.
 */
#include "navigation/AutoRefresh.h"

#include <cctype>

#include "app/language/DialogTranslator.h"
#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "navigation/PageRefresh.h"
#include "platform/Dialogs.h"
#include "platform/Scheduler.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace {

TimerKey timerOf(const CFixedHtmlView& view) {
    return {&view, PageToolState::kRefreshTimer};
}

constexpr int kLabelId = 1000;

// The label must stay the first control: askFrequency reads it through controls.front().
TranslatableDialog frequencyDialog() {
    using Kind = DialogControl::Kind;
    return {"DialogRefresh",
            "Set Refresh Frequency",
            {{kLabelId, Kind::Static, "Refresh Frequency (S) :", {}, -1},
             {1, Kind::Button, "&OK", {}, -1},
             {2, Kind::Button, "&Cancel", {}, -1}}};
}

// Only the first occurrence of the mark is replaced.
std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), value);
    return text;
}

}  // namespace

AutoRefresh::AutoRefresh(IScheduler& scheduler, IDialogs& dialogs, AppSettings& settings,
                         CWindowManager& windows)
    : scheduler_(scheduler), dialogs_(dialogs), settings_(settings), windows_(windows) {}

std::variant<int, std::string> AutoRefresh::parseFrequency(const std::string& text) {
    // The range message is built first, its "%1" and "%2" filled with 1 and 10000.
    const std::string between =
        replaced(replaced(str(ids::EnterIntegerBetween), "%1", std::to_string(kLowest)), "%2",
                 std::to_string(kHighest));
    std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return str(ids::EnterInteger);
    // first is valid here, so last is too and the substring is the text without outer blanks: "
    // +30 " gives "+30".
    std::string digits = text.substr(first, last - first + 1);
    bool negative = false;
    // One sign is allowed: "+30" gives 30, while "-5", and even "-0", gets the range message.
    if (digits[0] == '-' || digits[0] == '+') {
        negative = digits[0] == '-';
        digits.erase(0, 1);
    }
    if (digits.empty()) return str(ids::EnterInteger);
    for (const char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return str(ids::EnterInteger);
    // Long digit strings are out of range, not a number the field cannot hold.
    if (negative || digits.size() > 5) return between;
    // Five digits at most always fit an int, so stoi cannot overflow; "10001" and "0" are refused
    // on the next line.
    const int value = std::stoi(digits);
    if (value < kLowest || value > kHighest) return between;
    return value;
}

bool AutoRefresh::running(const CFixedHtmlView& view) const {
    return scheduler_.hasTimer(timerOf(view));
}

void AutoRefresh::startTimer(CFixedHtmlView& view) {
    // Seconds become milliseconds: 30 gives 30000.
    scheduler_.setTimer(timerOf(view), view.tools.refreshInterval * 1000,
                        [this, &view] { tick(view); });
}

void AutoRefresh::toggle(CFixedHtmlView& view) {
    const bool wasOn = view.tools.autoRefresh;
    view.tools.autoRefresh = !wasOn;
    // An interval of 0 (only from a hand-edited file) leaves it on without a timer.
    if (!wasOn && !running(view) && view.tools.refreshInterval > 0) startTimer(view);
    if (wasOn) scheduler_.killTimer(timerOf(view));
}

void AutoRefresh::askFrequency(CFixedHtmlView& view) {
    TranslatableDialog dialog = frequencyDialog();
    if (currentLanguage().enabled()) DialogTranslator(currentLanguage()).translate(dialog);
    const std::string& label = dialog.controls.front().text;
    // The field starts with the current interval and, after a refusal, with the refused text.
    std::string shown = std::to_string(view.tools.refreshInterval);
    while (true) {
        const auto entered = dialogs_.input(dialog.caption, label, shown);
        if (!entered) return;
        const auto parsed = parseFrequency(*entered);
        if (const auto* message = std::get_if<std::string>(&parsed)) {
            // The dialog comes back with what was typed, as a refused field stays open.
            dialogs_.messageBox(*message, str(ids::AppTitle),
                                MessageBox::Ok | MessageBox::IconWarning);
            shown = *entered;
            continue;
        }
        view.tools.refreshInterval = std::get<int>(parsed);
        // The accepted value also becomes the saved setting.
        settings_.autoRefresh = view.tools.refreshInterval;
        if (view.tools.autoRefresh) {
            // A running timer is restarted so the new interval applies at once; a page that is off
            // gets no timer.
            scheduler_.killTimer(timerOf(view));
            startTimer(view);
        }
        return;
    }
}

void AutoRefresh::tick(CFixedHtmlView& view) {
    // A firing while off or while the page is closing does nothing.
    if (!view.tools.autoRefresh || view.nav.closing()) return;
    const bool active = windows_.activeWindow() == &view.window();
    // Background pages always refresh; the active window only when autoRefreshActive is set.
    if (active && !settings_.autoRefreshActive) return;
    PageRefresh::refresh(view, RefreshOrigin::Timer);
}

void AutoRefresh::registerCommands(CommandTable& commands) {
    // Both lookups run on every call, so a command acts on whichever page is active or
    // right-clicked at that moment, and they give null when there is no window.
    auto active = [this]() -> CFixedHtmlView* {
        CChildFrame* window = windows_.activeWindow();
        return window ? &window->view() : nullptr;
    };
    auto context = [this]() -> CFixedHtmlView* {
        CChildFrame* window = windows_.tabWindow(windows_.contextTab());
        return window ? &window->view() : nullptr;
    };
    auto hasActive = [active] { return active() != nullptr; };
    auto hasContext = [context] { return context() != nullptr; };
    // The toggle commands get a fourth lambda reporting whether the view's flag is on.
    commands.registerCommand(
        cmd::AutoRefresh, [this, active] { toggle(*active()); }, hasActive,
        [active] { return active() && active()->tools.autoRefresh; });
    commands.registerCommand(
        cmd::SetRefreshFrequency, [this, active] { askFrequency(*active()); }, hasActive);
    commands.registerCommand(
        cmd::AutoRefreshTab, [this, context] { toggle(*context()); }, hasContext,
        [context] { return context() && context()->tools.autoRefresh; });
    commands.registerCommand(
        cmd::SetRefreshFrequencyTab, [this, context] { askFrequency(*context()); }, hasContext);
}

}  // namespace velvane
