/*
 * Runs the collector window with its Text, Output and Script pages, each backed by a CollectorFile
 * in the user folder. Lines arrive through addLine: with no window they are appended to the page's
 * file, with one they are inserted into the view until the page reaches kPageLimit characters.
 * createWindow loads the files into the pages and starts a timer that writes them back;
 * closeWindow writes and hides, and destroyView writes, optionally stores the window's rectangle
 * and drops the view. Tool bar handlers use view_ directly and are reached through onCommand,
 * which ignores commands while there is no view.
 */
#include "pagedata/CCollectors.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "app/settings/IniFile.h"
#include "pagedata/CollectorAddress.h"
#include "pagedata/CollectorLine.h"
#include "pagedata/CollectorText.h"
#include "platform/Guard.h"
#include "ui/CommandIds.h"

namespace velvane {
namespace {

constexpr const char* kSection = "Collector";

// A stored corner far off every screen puts the window back where it can be seen.
int onScreen(int coordinate) {
    // A stored 32000 becomes 100; 10000 itself and negative values stay as they are.
    return coordinate > 10000 ? 100 : coordinate;
}

// The save dialog's default extension: a name without one gets ".txt", unless that would replace
// a file the user was not asked about.
std::string withDefaultExtension(const std::string& path) {
    const std::filesystem::path chosen(path);
    if (chosen.has_extension()) return path;
    const std::string withTxt = path + ".txt";
    std::error_code error;
    // "report" becomes "report.txt" unless that file exists, in which case "report" is kept; an
    // exists check that fails counts as no file.
    return std::filesystem::exists(withTxt, error) ? path : withTxt;
}

}  // namespace

// The runner's hooks look up hooks_ at call time, so an unset hook gives no page, an empty page
// list or no status text instead of a call.
CCollectors::CCollectors(PlatformServices& platform, AppSettings& settings, const AppPaths& paths,
                         Hooks hooks)
    : platform_(platform),
      settings_(settings),
      paths_(paths),
      hooks_(std::move(hooks)),
      runner_(
          platform.dialogs, platform.keys,
          PageScriptRunner::Hooks{
              [this] { return hooks_.activePage ? hooks_.activePage() : nullptr; },
              [this] { return hooks_.allPages ? hooks_.allPages() : std::vector<IPageEngine*>{}; },
              [this](const std::string& text) {
                  if (hooks_.statusText) hooks_.statusText(text);
              }}) {
    // Registered here, so the tool bar commands exist before any window does.
    registerToolbar();
}

CCollectors::~CCollectors() {
    guard("CCollectors::~CCollectors", [&] {
        // An exit that did not run its sequence still keeps what the pages hold.
        destroyView(false);
    });
}

void CCollectors::registerCommands(CommandTable& frameCommands) {
    frameCommands.registerCommand(cmd::Collector, [this] { toggleWindow(); });
}

void CCollectors::registerToolbar() {
    // Each handler captures its page by value and shows that page when run.
    auto showing = [this](CollectorPage page) { return [this, page] { view_->showPage(page); }; };
    toolbar_.registerCommand(cmd::CollectorShowText, showing(CollectorPage::Text));
    toolbar_.registerCommand(cmd::CollectorShowOutput, showing(CollectorPage::Output));
    toolbar_.registerCommand(cmd::CollectorShowScript, showing(CollectorPage::Script));
    toolbar_.registerCommand(cmd::CollectorSave, [this] { save(); });
    toolbar_.registerCommand(cmd::CollectorClean, [this] { clean(); });
    toolbar_.registerCommand(cmd::CollectorTransparent, [this] { toggleTransparency(); });
    toolbar_.registerCommand(cmd::CollectorRunScript, [this] { runSelectedScript(); });
    toolbar_.registerCommand(cmd::CollectorOpenSelected, [this] { openSelectedText(); });
    toolbar_.registerCommand(cmd::CollectorOpenCursorLine, [this] { openCursorLine(); });
}

std::string CCollectors::pageFile(CollectorPage page) const {
    return paths_.userFolder + collectorFileName(page);
}

void CCollectors::message(int id, int style) {
    messageBox(platform_.dialogs, id, style);
}

// ---- the collector line

void CCollectors::addLine(const std::string& text, int kind) {
    // With OutputSaveTime off the stamp is empty.
    const std::string stamp =
        settings_.outputSaveTime ? CollectorLine::stamp(platform_.clock.localTime()) : "";
    std::string line = CollectorLine::stamped(text, kind, stamp);
    // Every kind but Text also goes to the status bar, stamped and without the line end added
    // next.
    if (kind != CollectorKind::Text && hooks_.statusText) hooks_.statusText(line);
    line += "\r\n";
    // Filtered popups are counted before the kept check, so they count even when the line is not
    // kept.
    if (kind == CollectorKind::PopupFiltered) ++filteredItems_;
    if (!CollectorLine::kept(kind, settings_)) return;

    const CollectorPage page = CollectorLine::target(kind);
    // The page limit is checked only on the window path below.
    if (!view_) {
        // The window is not there yet: the line waits at the end of the file.
        CollectorFile::append(pageFile(page), line);
        return;
    }
    // The line's page is brought to the front before the limit check, so a full page is shown
    // along with the warning.
    view_->showPage(page);
    if (view_->characterCount(page) >= kPageLimit) {
        message(page == CollectorPage::Text ? ids::TextCollectorFull : ids::OutputCollectorFull,
                MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    // CollectorAddtoBottom is passed on as the insert position flag, any nonzero value meaning
    // true.
    view_->insertText(page, settings_.collectorAddtoBottom != 0, CollectorText::sanitized(line));
}

// ---- the window's life

int CCollectors::configuredOpacity() const {
    // A setting outside the range is replaced by the nearer bound.
    return std::clamp(settings_.collectorTrans, kMinOpacity, kOpaque);
}

void CCollectors::createWindow() {
    // Without a factory no window is made; a factory that returns nothing leaves view_ empty and
    // the call ends.
    if (view_ || !factory_) return;
    view_ = factory_(*this);
    if (!view_) return;
    view_->place(Rect{onScreen(settings_.collectorLeft), onScreen(settings_.collectorTop),
                      settings_.collectorWidth, settings_.collectorHeight});
    for (CollectorPage page : kCollectorPages) {
        // Each page gets a fresh CollectorFile, loaded with kPageLimit as its limit.
        file(page) = CollectorFile(pageFile(page));
        view_->setText(page, file(page).load(kPageLimit));
    }
    opacity_ = configuredOpacity();
    view_->setOpacity(opacity_);
    view_->showPage(CollectorPage::Text);
    // What the pages gathered reaches the files every few seconds, not only when the window
    // closes: a crash loses at most that much. An unchanged page is not written again.
    platform_.scheduler.setTimer({this, kWriteTimer}, kWriteIntervalMs, [this] {
        guard("CCollectors write timer", [&] {
            // The check keeps a tick that arrives without a view away from view_.
            if (view_) writePages();
        });
    });
}

void CCollectors::toggleWindow() {
    // A shown window is closed, which writes the pages; a hidden or missing one is created as
    // needed and shown.
    if (view_ && view_->visible()) {
        closeWindow();
        return;
    }
    if (!view_) createWindow();
    if (view_) view_->show();
}

// Needs a view: every caller checks view_ first.
void CCollectors::writePages() {
    // A file that cannot be written is left as it was.
    for (CollectorPage page : kCollectorPages) file(page).save(view_->text(page));
}

void CCollectors::closeWindow() {
    if (!view_) return;
    // Closing only hides the view, so reopening shows the same pages without loading the files
    // again.
    writePages();
    view_->hide();
}

void CCollectors::destroyView(bool writeRectangle) {
    if (!view_) return;
    // Only destroyWindow asks for the rectangle; the destructor passes false.
    if (writeRectangle) {
        const Rect rect = view_->rect();
        settings_.collectorTop = rect.top;
        settings_.collectorLeft = rect.left;
        settings_.collectorWidth = rect.width;
        settings_.collectorHeight = rect.height;
        // The rectangle goes both to the settings in memory and to the settings file.
        IniFile(paths_.settingsFile).edit([&rect](IniDocument& document) {
            document.set(kSection, "top", std::to_string(rect.top));
            document.set(kSection, "left", std::to_string(rect.left));
            document.set(kSection, "width", std::to_string(rect.width));
            document.set(kSection, "height", std::to_string(rect.height));
        });
    }
    // The timer is killed before the last write and the reset, so no tick comes after the view is
    // gone.
    platform_.scheduler.killTimer({this, kWriteTimer});
    // With OutputAutoClean the Output page and what its file held beyond the page are emptied
    // before the final write.
    if (settings_.outputAutoClean) {
        view_->setText(CollectorPage::Output, {});
        file(CollectorPage::Output).forgetUnloadedPart();
    }
    writePages();
    view_.reset();
}

void CCollectors::destroyWindow() {
    destroyView(true);
}

void CCollectors::applyTransparency() {
    if (!view_) return;
    opacity_ = configuredOpacity();
    view_->setOpacity(opacity_);
}

// ---- what the window reports

void CCollectors::onCommand(int id) {
    // Without a view the command is ignored, as the handlers use view_.
    if (view_) toolbar_.execute(id);
}

void CCollectors::onDoubleClick(CollectorPage page) {
    // A double click in the Script page opens nothing.
    if (page == CollectorPage::Text || page == CollectorPage::Output)
        onCommand(cmd::CollectorOpenCursorLine);
}

CCollectors::DropChoice CCollectors::chooseDrop(const std::vector<std::string>& offered) {
    auto offers = [&offered](std::string_view target) {
        return std::find(offered.begin(), offered.end(), target) != offered.end();
    };
    // Preference order: the link target, then the first of kTextTargets offered, then the URI
    // list, as an image drop when any offered type starts with "image/", else as files; with none
    // of these the result is the default DropChoice.
    if (offers(kLinkTarget)) return {DropRoute::Link, kLinkTarget};
    for (const char* target : kTextTargets)
        if (offers(target)) return {DropRoute::Text, target};
    if (!offers(kUriListTarget)) return {};
    const bool image = std::any_of(offered.begin(), offered.end(), [](const std::string& target) {
        return target.starts_with("image/");
    });
    return {image ? DropRoute::Image : DropRoute::Files, kUriListTarget};
}

void CCollectors::onDrop(const CollectorDrop& drop) {
    if (!drop.text.empty()) {
        // A link keeps its own text before its address.
        std::string entry = drop.text;
        if (drop.isLink)
            entry = (drop.linkTitle.empty() ? drop.text : drop.linkTitle) + " => " + drop.text;
        // addLine appends its own "\r\n" too, so each dropped entry is followed by an empty line.
        addLine(entry + "\r\n", CollectorKind::Text);
        return;
    }
    if (!drop.files.empty()) {
        if (hooks_.saveImage) {
            // Only the first file is handed on.
            hooks_.saveImage(drop.files.front());
        } else {
            message(ids::CannotSaveImage, MessageBox::Ok | MessageBox::IconWarning);
        }
        return;
    }
    // Neither text nor files came with the drop, so a warning is shown instead.
    message(ids::NoDroppedImage, MessageBox::Ok | MessageBox::IconWarning);
}

// ---- tool bar commands

void CCollectors::save() {
    const CollectorPage page = view_->shownPage();
    const std::string text = view_->text(page);
    // The shown page is the one saved; an empty page opens no dialog.
    if (text.empty()) return;
    const auto chosen = platform_.dialogs.saveFile(str(ids::CollectorSave),
                                                   fileFilters(str(ids::TextFileFilter)), {});
    // A cancelled or empty choice saves nothing.
    if (!chosen || chosen->empty()) return;
    const std::string target = withDefaultExtension(*chosen);
    if (!CollectorFile::writeText(target, text))
        platform_.dialogs.messageBox(str(ids::CannotWriteFile) + target, str(ids::AppTitle),
                                     MessageBox::Ok | MessageBox::IconWarning);
}

void CCollectors::clean() {
    // Anything but Yes leaves the page as it is.
    if (platform_.dialogs.messageBox(str(ids::AskCleanCollector), str(ids::AppTitle),
                                     MessageBox::YesNo | MessageBox::IconQuestion) !=
        MessageBox::IdYes)
        return;
    const CollectorPage page = view_->shownPage();
    view_->setText(page, {});
    // What the page could not show goes too: the user asked for an empty collector.
    file(page).forgetUnloadedPart();
    // The filtered count restarts only when the Output page is cleaned.
    if (page == CollectorPage::Output) filteredItems_ = 0;
}

void CCollectors::toggleTransparency() {
    // Switches between fully opaque and the configured opacity, which is read from the settings
    // again each time.
    opacity_ = opacity_ == kOpaque ? configuredOpacity() : kOpaque;
    view_->setOpacity(opacity_);
}

void CCollectors::runSelectedScript() {
    const auto selection = view_->selection(CollectorPage::Script);
    // An empty or reversed selection runs nothing.
    if (selection.end <= selection.start) {
        message(ids::SelectScriptFirst, MessageBox::Ok | MessageBox::IconInformation);
        return;
    }
    const std::string text = view_->text(CollectorPage::Script);
    runner_.run(
        text.substr(std::min(selection.start, text.size()), selection.end - selection.start));
}

void CCollectors::openSelectedText() {
    const CollectorPage page = view_->shownPage();
    const auto selection = view_->selection(page);
    if (selection.end <= selection.start) {
        message(ids::SelectTextFirst, MessageBox::Ok | MessageBox::IconInformation);
        return;
    }
    const std::string text = view_->text(page);
    // Blanks are trimmed before the address check.
    openIfAddress(CollectorText::trimBlanks(std::string_view(text).substr(
        std::min(selection.start, text.size()), selection.end - selection.start)));
}

void CCollectors::openCursorLine() {
    const CollectorPage page = view_->shownPage();
    const auto selection = view_->selection(page);
    openIfAddress(
        CollectorAddress::fromCursorLine(view_->text(page), selection.start, selection.end));
}

void CCollectors::openIfAddress(const std::string& text) {
    if (!CollectorAddress::isAddress(text)) {
        message(ids::NotValidUrl, MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    // With no openInNewPage hook a valid address opens nothing.
    if (hooks_.openInNewPage) hooks_.openInNewPage(text);
}

}  // namespace velvane
