/*
 * Gathers the page tools' commands and wires them to the page views. The constructor creates
 * AutoScroll and AutoRefresh and puts lambdas capturing this into the page and window hooks, so
 * view opening, page commits, load changes and activation reach these tools. registerCommands then
 * adds every command. Most commands act on activeView() and keep their per-view state in
 * view.tools. Text size, background colour and encodings write through to AppSettings, while
 * animations and encoding auto-detection are platform values shared by all windows. Zoom steps,
 * encoding probes and selected links run engine scripts whose callbacks finish the work.
 */
#include "navigation/PageTools.h"

#include <cstdio>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "navigation/AutoRefresh.h"
#include "navigation/AutoScroll.h"
#include "navigation/EncodingTable.h"
#include "navigation/PageRefresh.h"
#include "navigation/PageZoom.h"
#include "pagedata/JsonStrings.h"
#include "platform/PlatformServices.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandSink.h"
#include "ui/CommandTable.h"
#include "windows/CChildFrame.h"
#include "windows/CWindowManager.h"
#include "windows/PageEventHooks.h"
#include "windows/PageServices.h"

namespace velvane {
namespace {

// animationsDisabled reads this key and value; "no" means animations are off, and any other value
// or none means on.
constexpr const char* kMainKey = "Software\\Microsoft\\Internet Explorer\\Main";
constexpr const char* kAnimationsValue = "Play_Animations";
constexpr const char* kInternationalKey = "Software\\Microsoft\\Internet Explorer\\International";
constexpr const char* kAutoDetectValue = "AutoDetect";

// Stops CSS animations and transitions; the elements show their resting style.
constexpr const char* kNoAnimationsStyle =
    "*,*::before,*::after{animation:none !important;transition:none !important;"
    "scroll-behavior:auto !important;}";

// Far enough to reach either end of any page; the engine stops at the end.
constexpr int kToTheEnd = 1 << 28;

// With no '#', find returns npos and substr keeps the whole address. For example "a/p#x" becomes
// "a/p".
std::string withoutFragment(const std::string& url) {
    return url.substr(0, url.find('#'));
}

// A colour as a page's bgColor takes it: "#" and hexadecimal digits, or a colour name.
bool isColourText(const std::string& colour) {
    // The 32-character limit matches the maxLength of the BGColor option field.
    if (colour.empty() || colour.size() > 32) return false;
    // A lone "#" is rejected. Past the optional '#', only letters and digits pass, so characters
    // such as ';' or '}' can never enter the style sheet that backgroundStyle builds.
    const std::size_t start = colour[0] == '#' ? 1 : 0;
    if (start == colour.size()) return false;
    for (std::size_t i = start; i < colour.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(colour[i]);
        if (!std::isalnum(c)) return false;
    }
    return true;
}

// Reads only "#rrggbb" into an int with red in the low byte, the same layout colourText writes;
// for example "#102030" gives 0x302010. Colour names, "#fff" and any digit that hexValue rejects
// with a negative value all give 0xFFFFFF.
int colourValue(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return 0xFFFFFF;
    int value = 0;
    for (int i = 0; i < 3; ++i) {
        const int high = hexValue(text[1 + i * 2]);
        const int low = hexValue(text[2 + i * 2]);
        if (high < 0 || low < 0) return 0xFFFFFF;
        value |= (high * 16 + low) << (i * 8);
    }
    return value;
}

// The script is true only if the engine's TextDecoder accepts the label. The label comes from
// EncodingTable, not from the page.
std::string probeScript(std::string_view charset) {
    return "(function(){try{new TextDecoder('" + std::string(charset) +
           "');return true;}catch(e){return false;}})()";
}

}  // namespace

// chosenColour_ starts from the stored bgColor, so the colour dialog opens on it; a name or short
// form opens on white.
PageTools::PageTools(PageServices& services, CWindowManager& windows, PageEventHooks& hooks)
    : services_(services),
      windows_(windows),
      autoScroll_(
          std::make_unique<AutoScroll>(services.platform.scheduler, services.settings, windows)),
      autoRefresh_(std::make_unique<AutoRefresh>(
          services.platform.scheduler, services.platform.dialogs, services.settings, windows)),
      chosenColour_(colourValue(services.settings.bgColor)) {
    // These hooks and the registered commands capture this, so they work only while this object is
    // alive.
    hooks.autoScroll = [this](CFixedHtmlView& view, bool run) {
        autoScroll_->loadChanged(view, run);
    };
    hooks.autoSetBackground = [this](CFixedHtmlView& view) {
        applyBackground(view, services_.settings.bgColor);
    };
    hooks.pageCommitted = [this](CFixedHtmlView& view) { pageCommitted(view); };
    windows.hooks.activeChanged = [this](CFixedHtmlView& view, bool active) {
        autoScroll_->activeChanged(view, active);
    };
    windows.hooks.viewOpened = [this](CFixedHtmlView& view) { viewOpened(view); };
}

PageTools::~PageTools() = default;

// Null when no window is active. The commands that dereference it are registered with a hasPage or
// activeView check as their enabled test.
CFixedHtmlView* PageTools::activeView() {
    CChildFrame* window = windows_.activeWindow();
    return window ? &window->view() : nullptr;
}

void PageTools::registerCommands(CommandTable& commands) {
    autoScroll_->registerCommands(commands);
    autoRefresh_->registerCommands(commands);
    registerRefreshCommands(commands);
    registerBackgroundCommands(commands);
    registerTextSizeCommands(commands);
    registerZoomCommands(commands);
    registerEncodingCommands(commands);
    registerScrollCommands(commands);
    // The animation command's checked state is read from the platform value on each query rather
    // than cached.
    commands.registerCommand(
        cmd::DisableAnimations, [this] { toggleAnimations(); }, {},
        [this] { return animationsDisabled(); });
    commands.registerCommand(
        cmd::SelectedLinks, [this] { openSelectedLinks(); },
        [this] { return activeView() != nullptr; });
}

// ---- views

void PageTools::viewOpened(CFixedHtmlView& view) {
    // The medium index maps to level 1.0, so a medium view needs no zoom call.
    if (view.tools.textSize != PageZoom::kMedium)
        view.engine().setZoom(PageZoom::textZoomLevel(view.tools.textSize));
    // A newly opened view gets the no-animations style only while the platform value says "no".
    if (animationsDisabled()) view.engine().setUserStyle(UserStyle::Animations, kNoAnimationsStyle);
}

void PageTools::pageCommitted(CFixedHtmlView& view) {
    // Addresses are compared without their fragment, so a jump from "p#a" to "p#b" returns early
    // and keeps the zoom and background.
    const std::string document = withoutFragment(view.engine().locationUrl());
    if (document == view.tools.document) return;
    view.tools.document = document;
    // A new document's body carries no CSS zoom, so the remembered percentage goes back to 100.
    view.tools.zoomPercent = 100;
    // A colour put on by hand belonged to the page before; AutoSetBG puts it on again.
    if (view.tools.backgroundShown && !services_.settings.autoSetBG) {
        view.engine().setUserStyle(UserStyle::Background, {});
        view.tools.backgroundShown = false;
    }
}

// ---- refresh

void PageTools::registerRefreshCommands(CommandTable& commands) {
    commands.registerCommand(
        cmd::CompletelyRefresh, [this] { PageRefresh::completely(*activeView()); },
        [this] { return activeView() != nullptr; });
}

// ---- background colour

std::string PageTools::colourText(int colour) {
    // Eight bytes hold '#', six digits and the terminator. Each component is masked to one byte,
    // so every %02x writes exactly two digits; 0x302010 gives "#102030".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return text;
}

std::string PageTools::backgroundStyle(const std::string& colour) {
    // An empty result tells the caller the text was rejected.
    if (!isColourText(colour)) return {};
    return "html body{background-color:" + colour +
           " !important;background-image:none !important;}";
}

void PageTools::applyBackground(CFixedHtmlView& view, const std::string& colour) {
    const std::string style = backgroundStyle(colour);
    // backgroundShown is set only when a style was actually applied, which lets pageCommitted know
    // whether there is one to remove.
    if (style.empty() || view.nav.closing()) return;
    view.engine().setUserStyle(UserStyle::Background, style);
    view.tools.backgroundShown = true;
}

void PageTools::registerBackgroundCommands(CommandTable& commands) {
    AppSettings& settings = services_.settings;
    // A cancelled dialog leaves the settings alone. A chosen colour is stored, then passed to the
    // current page through the BackgroundColorCurrent command.
    commands.registerCommand(cmd::SetBackgroundColor, [this, &settings] {
        const auto chosen = services_.platform.dialogs.chooseColor(chosenColour_);
        if (!chosen) return;
        chosenColour_ = *chosen;
        settings.bgColor = colourText(*chosen);
        services_.commands.onCommand(cmd::BackgroundColorCurrent);
    });
    commands.registerCommand(cmd::BackgroundColorCurrent, [this, &settings] {
        if (CFixedHtmlView* view = activeView()) applyBackground(*view, settings.bgColor);
    });
    commands.registerCommand(cmd::BackgroundColorAll, [this, &settings] {
        // tabWindow may return null for an index; that entry is skipped.
        for (int i = 0; i < windows_.windowCount(); ++i)
            if (CChildFrame* window = windows_.tabWindow(i))
                applyBackground(window->view(), settings.bgColor);
    });
    // autoSetBG toggles between 0 and 1, and any non-zero value reads as on.
    commands.registerCommand(
        cmd::AutoBackgroundColor, [&settings] { settings.autoSetBG = settings.autoSetBG ? 0 : 1; },
        {}, [&settings] { return settings.autoSetBG != 0; });
}

// ---- text size

void PageTools::setTextSize(CFixedHtmlView& view, int index) {
    // Storing the size in defFontSize makes it the text size the options page offers for new
    // pages.
    view.tools.textSize = PageZoom::clampedTextSize(index);
    services_.settings.defFontSize = view.tools.textSize;
    view.engine().setZoom(PageZoom::textZoomLevel(view.tools.textSize));
}

void PageTools::registerTextSizeCommands(CommandTable& commands) {
    auto hasPage = [this] { return activeView() != nullptr; };
    // Registers five commands, TextSizeLargest+0 to +4, so those command ids must be consecutive
    // in index order.
    for (int index = PageZoom::kLargest; index <= PageZoom::kSmallest; ++index) {
        commands.registerCommand(
            cmd::TextSizeLargest + index, [this, index] { setTextSize(*activeView(), index); },
            hasPage,
            [this, index] { return activeView() && activeView()->tools.textSize == index; });
    }
    commands.registerCommand(
        cmd::TextSizeIncrease,
        [this] {
            CFixedHtmlView& view = *activeView();
            // Larger text means a lower index, so Increase stops at index 0 and Decrease at index
            // 4.
            if (view.tools.textSize > PageZoom::kLargest)
                setTextSize(view, view.tools.textSize - 1);
        },
        hasPage);
    commands.registerCommand(
        cmd::TextSizeDecrease,
        [this] {
            CFixedHtmlView& view = *activeView();
            if (view.tools.textSize < PageZoom::kSmallest)
                setTextSize(view, view.tools.textSize + 1);
        },
        hasPage);
}

// ---- page zoom

void PageTools::stepZoom(CFixedHtmlView& view, bool more) {
    // The engine answers only while the view lives: the view may be used in the answer.
    view.engine().runScript(
        PageZoom::readZoomScript(), [&view, more](bool ok, const std::string& json) {
            if (!ok) return;
            // For example, a body zoom of "150%" reads as 150, and More gives 160. An empty zoom
            // reads as 100, giving 110 or 90.
            const int percent =
                PageZoom::next(PageZoom::percentOf(json_strings::parseString(json).value_or("")),
                               more ? PageZoom::Step::More : PageZoom::Step::Less);
            // The new percentage is stored before the set script runs, so the Zoom50/100/150
            // checks follow zoom steps too.
            view.tools.zoomPercent = percent;
            view.engine().runScript(PageZoom::setZoomScript(percent), {});
        });
}

void PageTools::registerZoomCommands(CommandTable& commands) {
    auto hasPage = [this] { return activeView() != nullptr; };
    // With Ctrl and Shift held, every page window zooms.
    auto targets = [this]() {
        std::vector<CFixedHtmlView*> views;
        const IModifierKeys& keys = services_.platform.keys;
        if (keys.control() && keys.shift()) {
            for (int i = 0; i < windows_.windowCount(); ++i)
                if (CChildFrame* window = windows_.tabWindow(i)) views.push_back(&window->view());
        } else if (CFixedHtmlView* view = activeView()) {
            views.push_back(view);
        }
        return views;
    };
    // Registers three fixed-zoom commands, each with its own id, setting every target view's body
    // zoom.
    for (const int percent : {50, 100, 150}) {
        const int id = percent == 50 ? cmd::Zoom50 : percent == 100 ? cmd::Zoom100 : cmd::Zoom150;
        commands.registerCommand(
            id,
            [targets, percent] {
                for (CFixedHtmlView* view : targets()) {
                    view->tools.zoomPercent = percent;
                    view->engine().runScript(PageZoom::setZoomScript(percent), {});
                }
            },
            hasPage,
            [this, percent] { return activeView() && activeView()->tools.zoomPercent == percent; });
    }
    for (const bool more : {true, false}) {
        commands.registerCommand(
            more ? cmd::ZoomIn : cmd::ZoomOut,
            [this, targets, more] {
                for (CFixedHtmlView* view : targets()) stepZoom(*view, more);
            },
            hasPage);
    }
}

// ---- encodings

void PageTools::chooseEncoding(int command) {
    // The command id is the key into EncodingTable, and it is also the value stored in
    // defaultCharSet.
    CFixedHtmlView* view = activeView();
    const auto encoding = EncodingTable::find(command);
    if (!view || !encoding) return;
    AppSettings& settings = services_.settings;
    // An automatic entry clears the custom character set, and its id is stored without any probe.
    if (encoding->automatic) {
        view->engine().setCustomCharset({});
        view->nav.setLoadProgress(0);
        settings.defaultCharSet = command;
        return;
    }
    // The engine reads only the character sets it knows; it is asked first, so that an unknown
    // one is named in the status bar rather than silently read as the default.
    const std::string charset(encoding->charset);
    view->engine().runScript(
        probeScript(charset), [this, view, charset, command](bool ok, const std::string& json) {
            // Any answer other than the exact JSON true, including a failed script, counts as an
            // unknown character set.
            if (!ok || json != "true") {
                std::string message = str(ids::EncodingUnavailable);
                // Only the first "%1" in the message is replaced with the character set's name.
                if (const auto at = message.find("%1"); at != std::string::npos)
                    message.replace(at, 2, charset);
                // The status bar shows the message only if the probed view is still the active
                // window.
                if (windows_.activeWindow() == &view->window())
                    services_.platform.frame.setStatusText(message);
                return;
            }
            view->engine().setCustomCharset(charset);
            view->nav.setLoadProgress(0);
            services_.settings.defaultCharSet = command;
        });
}

void PageTools::registerEncodingCommands(CommandTable& commands) {
    AppSettings& settings = services_.settings;
    // Each table entry is checked while it is the stored defaultCharSet.
    for (const Encoding& encoding : EncodingTable::all()) {
        const int id = encoding.command;
        commands.registerCommand(
            id, [this, id] { chooseEncoding(id); }, {},
            [&settings, id] { return settings.defaultCharSet == id; });
    }
    commands.registerCommand(cmd::EncodingButton, [this, &settings] {
        // The button applies the stored choice again; 0 means none is stored, and nothing happens.
        if (settings.defaultCharSet != 0) chooseEncoding(settings.defaultCharSet);
    });
    IPlatformValues& values = services_.platform.platformValues;
    auto autoDetect = [&values] {
        const auto value = values.getString(kInternationalKey, kAutoDetectValue);
        // Detection counts as on for any non-empty value other than "0"; a missing value means
        // off.
        return value && !value->empty() && *value != "0";
    };
    commands.registerCommand(
        cmd::EncodingAutoSelect,
        [this, &values, autoDetect] {
            // The platform value is written before the active view is looked at, so the switch
            // flips even with no page open.
            const bool on = !autoDetect();
            values.setString(kInternationalKey, kAutoDetectValue, on ? "1" : "0");
            CFixedHtmlView* view = activeView();
            if (!view) return;
            // Switched on, the page's own choice of character set gives way to detection.
            if (on)
                view->engine().setCustomCharset({});
            else
                view->engine().refresh(RefreshLevel::IfExpired);
            view->nav.setLoadProgress(0);
        },
        {}, autoDetect);
}

// ---- animations

bool PageTools::animationsDisabled() const {
    // A missing value means animations are enabled.
    const auto value = services_.platform.platformValues.getString(kMainKey, kAnimationsValue);
    return value && *value == "no";
}

void PageTools::toggleAnimations() {
    const bool disable = !animationsDisabled();
    services_.platform.platformValues.setString(kMainKey, kAnimationsValue, disable ? "no" : "yes");
    // Every window gets the style, or an empty style that takes it away, so the switch acts
    // engine-wide.
    for (const auto& window : windows_.allWindows())
        window->view().engine().setUserStyle(UserStyle::Animations,
                                             disable ? kNoAnimationsStyle : std::string());
}

// ---- scrolling

void PageTools::registerScrollCommands(CommandTable& commands) {
    auto hasPage = [this] { return activeView() != nullptr; };
    struct Move {
        int id;
        int direction;
        bool wholePage;
    };
    for (const Move move :
         {Move{cmd::ScrollPageUp, -1, false}, Move{cmd::ScrollPageDown, 1, false},
          Move{cmd::ScrollPageTop, -1, true}, Move{cmd::ScrollPageBottom, 1, true}}) {
        commands.registerCommand(
            move.id,
            [this, move] {
                CFixedHtmlView& view = *activeView();
                if (view.nav.closing()) return;
                IPageEngine& engine = view.engine();
                if (move.wholePage) {
                    // Top and Bottom jump kToTheEnd (1 << 28) pixels without smooth scrolling, and
                    // the engine stops at the page's edge.
                    engine.scrollBy(0, move.direction * kToTheEnd, false);
                } else {
                    // As the Page Up and Page Down keys: most of a screen, keeping a little.
                    engine.scrollBy(0, move.direction * (engine.height() * 7 / 8), true);
                }
            },
            hasPage);
    }
    for (const int id : {cmd::ScrollPageLeft, cmd::ScrollPageRight}) {
        const int direction = id == cmd::ScrollPageLeft ? -1 : 1;
        commands.registerCommand(
            id,
            [this, direction] {
                CFixedHtmlView& view = *activeView();
                if (view.nav.closing()) return;
                // For example, a width of 1000 scrolls 870 pixels; the fraction is truncated.
                const int distance = static_cast<int>(0.87 * view.engine().width());
                view.engine().scrollBy(direction * distance, 0, true);
            },
            hasPage);
    }
}

// ---- selected links

std::string PageTools::selectedLinksScript() {
    // Anchors (not image map areas) whose whole text lies inside the selection, one address a
    // line: an address never holds a line break.
    return "(function(){try{var s=window.getSelection();if(!s||s.rangeCount===0)return '';"
           "var out=[];var links=document.links;"
           "for(var i=0;i<links.length;i++){var a=links[i];"
           "if(a.localName!=='a')continue;var r=document.createRange();r.selectNodeContents(a);"
           "if(r.collapsed)continue;"
           "for(var k=0;k<s.rangeCount;k++){var q=s.getRangeAt(k);"
           "if(q.compareBoundaryPoints(Range.START_TO_START,r)<=0&&"
           "q.compareBoundaryPoints(Range.END_TO_END,r)>=0){out.push(a.href);break;}}}"
           "return out.join('\\n');}catch(e){return '';}})()";
}

void PageTools::openSelectedLinks() {
    CFixedHtmlView* view = activeView();
    if (!view) return;
    view->engine().runScript(selectedLinksScript(), [this](bool ok, const std::string& json) {
        if (!ok) return;
        const std::string lines = json_strings::parseString(json).value_or("");
        // activeFileNew decides whether each opened link's window becomes active.
        const bool activate = services_.settings.activeFileNew != 0;
        std::size_t start = 0;
        // The <= also handles the text after the last newline. For "a\nb": end 1 gives "a", then
        // end 3 gives "b", then start 4 stops the loop; an empty text runs once and opens nothing.
        while (start <= lines.size()) {
            const std::size_t end = std::min(lines.find('\n', start), lines.size());
            const std::string address = trimmed(lines.substr(start, end - start));
            // Opened one by one, not through the batch queue: that starts ".exe" items as
            // programs, and a page's link must never start a program.
            if (!address.empty()) windows_.open({.url = address, .activate = activate});
            // Stepping past the newline can move start beyond size, which ends the loop.
            start = end + 1;
        }
    });
}

}  // namespace velvane
