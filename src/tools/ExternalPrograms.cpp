/*
 * Connects the browser to other desktop programs: the mail client, the address book, HTML editors,
 * another browser and the desktop's default web browser setting. registerMenus fills the mail and
 * editor menus and keeps the lists it showed, which the numbered commands from registerCommands
 * then index. Editing a page opens a local file in an editor by path, or fetches the page text and
 * hands a temporary copy to an editor, falling back to a source view page. Becoming the default
 * writes a desktop entry, stores the earlier default in the settings file and runs the xdg tools;
 * restoring sets the stored one again.
 */
#include "tools/ExternalPrograms.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "app/settings/SettingsStore.h"
#include "platform/Log.h"
#include "text/HtmlText.h"
#include "tools/SelfHandlerCheck.h"
#include "tools/ToolLaunch.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/DynamicMenus.h"
#include "ui/MenuCaption.h"
#include "ui/MenuLayouts.h"

namespace velvane {
namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give the fallback.
    return value && *value ? std::string(value) : fallback;
}

std::string applicationsFolder() {
    // Uses XDG_DATA_HOME when set, else HOME/.local/share, then appends the applications folder.
    return envOr("XDG_DATA_HOME", envOr("HOME", "/") + "/.local/share") + "/applications/";
}

}  // namespace

ExternalPrograms::ExternalPrograms(PlatformServices& platform, AppSettings& settings,
                                   const AppPaths& paths)
    : platform_(platform), settings_(settings), paths_(paths) {}

const std::vector<std::string>& ExternalPrograms::browserTypes() {
    // Built once on first use; the desktop entry's MimeType line and the xdg-mime call both take
    // their types from this list.
    static const std::vector<std::string> types = {"text/html",
                                                   "application/xhtml+xml",
                                                   "application/xml",
                                                   "x-scheme-handler/http",
                                                   "x-scheme-handler/https",
                                                   "x-scheme-handler/ftp"};
    return types;
}

std::string ExternalPrograms::desktopEntry(const std::string& executable, const std::string& icon) {
    std::string types;
    for (const std::string& type : browserTypes()) types += type + ";";
    // Exec quotes the path as the desktop entry rules ask (a quote or backslash escaped).
    std::string quoted;
    for (const char c : executable) {
        // Backtick and dollar are escaped too: a path /opt/a$b appears as /opt/a\$b inside the
        // quotes.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=VelvaneBrowser\n"
           "GenericName=Web Browser\n"
           "Comment=Browse the web\n"
           "Exec=\"" +
           quoted +
           "\" %u\n"
           "Icon=" +
           icon +
           "\n"
           "Terminal=false\n"
           "Categories=Network;WebBrowser;\n"
           "MimeType=" +
           types +
           "\n"
           "StartupNotify=true\n";
}

std::string ExternalPrograms::currentDefaultBrowser() {
    std::vector<std::string> texts;
    for (const std::string& file : SelfHandlerCheck::mimeappsFiles()) {
        std::ifstream in(file, std::ios::binary);
        // Unreadable files are skipped; defaultHandler gets the remaining texts in the order
        // mimeappsFiles listed them.
        if (in)
            texts.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
    }
    return SelfHandlerCheck::defaultHandler(texts, "x-scheme-handler/http");
}

void ExternalPrograms::registerCommands(CommandTable& commands) {
    commands.registerCommand(cmd::EMail, [this] {
        const std::string program = platform_.shell.findProgram("xdg-email");
        // A missing xdg-email and a failed start give the same warning.
        if (program.empty() || !platform_.shell.spawn({program}))
            messageBox(platform_.dialogs, ids::MailClientFailed,
                       MessageBox::Ok | MessageBox::IconWarning);
    });
    commands.registerCommand(cmd::AddressBook, [this] {
        if (!hooks.openAddressBook || !hooks.openAddressBook())
            messageBox(platform_.dialogs, ids::AddressBookMissing,
                       MessageBox::Ok | MessageBox::IconInformation);
    });
    commands.registerCommand(
        cmd::HtmlEdit, [this] { editPage(); },
        [this] { return hooks.activePage && hooks.activePage(); });
    const auto hasPage = [this] { return hooks.activePage && hooks.activePage(); };
    commands.registerRange(cmd::MailProgramBase, cmd::MailProgramCount, [this](int i) {
        // i indexes the list the mail menu showed last; the bounds check rejects a command number
        // beyond that list.
        if (i < 0 || i >= static_cast<int>(mailShown_.size())) return;
        if (!hooks.startProgram || !hooks.startProgram(mailShown_[i].id))
            messageBox(platform_.dialogs, ids::MailClientFailed,
                       MessageBox::Ok | MessageBox::IconWarning);
    });
    commands.registerRange(
        cmd::HtmlEditorBase, cmd::HtmlEditorCount,
        [this](int i) {
            // Indexes the editor list of the last menu fill, so position i starts the editor that
            // menu showed.
            if (i >= 0 && i < static_cast<int>(editorsShown_.size())) editPage(editorsShown_[i].id);
        },
        [hasPage](int) { return hasPage(); });
    commands.registerCommand(
        cmd::OpenInOtherBrowser,
        [this] {
            const std::string address = hooks.activeAddress ? hooks.activeAddress() : "";
            if (address.empty() || !hooks.otherBrowser) return;
            const auto argv = hooks.otherBrowser(address);
            // An empty argument vector from otherBrowser counts as a failure, like a failed start.
            if (argv.empty() || !platform_.shell.spawn(argv))
                messageBox(platform_.dialogs, ids::ExternalToolFailed,
                           MessageBox::Ok | MessageBox::IconWarning);
        },
        [this] { return hooks.activeAddress && !hooks.activeAddress().empty(); });
}

void ExternalPrograms::registerMenus(DynamicMenus& menus) {
    const auto fill = [](const std::vector<DesktopProgram>& programs, int base, int count) {
        std::vector<MenuItem> items;
        // At most count items, so programs beyond the reserved command range are left out of the
        // menu.
        for (int i = 0; i < static_cast<int>(programs.size()) && i < count; ++i)
            items.push_back(MenuItem::command(base + i, literalMenuCaption(programs[i].name)));
        return items;
    };
    menus.registerFiller(menu_marker::MailPrograms, [this, fill](int, std::vector<MenuItem>& menu) {
        // The list is kept so that a later command number maps to the program this menu showed,
        // even if the hook's list changes meanwhile.
        mailShown_ = hooks.mailPrograms ? hooks.mailPrograms() : std::vector<DesktopProgram>{};
        menu = fill(mailShown_, cmd::MailProgramBase, cmd::MailProgramCount);
    });
    menus.registerFiller(menu_marker::HtmlEditors, [this, fill](int, std::vector<MenuItem>& menu) {
        editorsShown_ = hooks.htmlEditors ? hooks.htmlEditors() : std::vector<DesktopProgram>{};
        menu = fill(editorsShown_, cmd::HtmlEditorBase, cmd::HtmlEditorCount);
    });
}

std::string ExternalPrograms::sourcePage(const std::string& address, const std::string& source) {
    // The address and the source are both escaped, so the page shows the markup as text instead of
    // rendering it.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + htmlEscaped(address) +
           "</title></head><body><pre style=\"white-space: pre-wrap\">" + htmlEscaped(source) +
           "</pre></body></html>";
}

void ExternalPrograms::editPage(const std::string& editorId) {
    IPageEngine* page = hooks.activePage ? hooks.activePage() : nullptr;
    if (!page) return;
    std::string address = page->locationUrl();
    // The fragment names a place in the page, not another file.
    if (const auto hash = address.rfind('#'); hash != std::string::npos && hash > 0)
        address.resize(hash);
    if (address.empty()) return;
    if (address.rfind("file:", 0) == 0) {
        // A local file goes straight to the editor by its path; if no editor takes it, the page
        // text is fetched as for any other address.
        const std::string path = toolPageAddress(address);
        if (hooks.htmlEditor && hooks.htmlEditor(path, editorId)) return;
    }
    // The page's own text as the engine received it.
    std::weak_ptr<int> alive = alive_;
    // The weak copy expires together with alive_, so a callback that arrives after this object is
    // gone returns without touching it.
    page->fetchResource(address, [this, alive, address, editorId](bool ok, std::string content) {
        if (alive.expired() || !ok) return;
        editSource(address, content, editorId);
    });
}

void ExternalPrograms::editSource(const std::string& address, const std::string& source,
                                  const std::string& editorId) {
    const auto writeTemporary = [](const std::string& suffix, const std::string& text) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("velvane-page-XXXXXX" + suffix)).string();
        // mkstemps replaces the X's in pattern in place and creates the file under that unique
        // name, keeping the suffix so the editor sees an .html file.
        const int file = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
        if (file < 0) return std::string();
        const bool written =
            ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(file);
        // A short write counts as a failure and gives an empty path.
        return written ? pattern : std::string();
    };
    if (hooks.htmlEditor) {
        const std::string copy = writeTemporary(".html", source);
        if (!copy.empty() && hooks.htmlEditor(copy, editorId)) return;
        // The copy is deleted only when the editor refused it; on success it is left for the
        // editor.
        if (!copy.empty()) ::unlink(copy.c_str());
    }
    // Fallback: the source wrapped in a page and opened in the browser.
    const std::string page = writeTemporary(".html", sourcePage(address, source));
    if (!page.empty() && hooks.openPage) hooks.openPage("file://" + page);
}

void ExternalPrograms::askDefaultBrowser() {
    const int answer = messageBox(platform_.dialogs, ids::AskDefaultBrowser,
                                  MessageBox::YesNoCancel | MessageBox::IconQuestion);
    bool ok = true;
    // Yes makes this browser the default, No restores the earlier one; Cancel changes nothing and
    // leaves ok true, so no warning appears.
    if (answer == MessageBox::IdYes)
        ok = makeDefault();
    else if (answer == MessageBox::IdNo)
        ok = restoreDefault();
    if (!ok)
        messageBox(platform_.dialogs, ids::DefaultBrowserFailed,
                   MessageBox::Ok | MessageBox::IconWarning);
}

bool ExternalPrograms::installDesktopEntry() {
    std::error_code error;
    // The running program's own path, resolved through /proc, becomes the entry's Exec line.
    const auto executable = std::filesystem::canonical("/proc/self/exe", error);
    if (error) return false;
    const std::string folder = applicationsFolder();
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + std::string(SelfHandlerCheck::kDesktopId);
    // Written to a .new file and then renamed over the entry, so the entry changes in one step and
    // is never read half written.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << desktopEntry(executable.string(), "web-browser");
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

bool ExternalPrograms::setDefault(const std::string& desktopId) {
    const std::string settingsTool = platform_.shell.findProgram("xdg-settings");
    const std::string mimeTool = platform_.shell.findProgram("xdg-mime");
    // Either tool is enough; when both exist, both are run and both must succeed for true.
    if (settingsTool.empty() && mimeTool.empty()) return false;
    bool ok = true;
    if (!settingsTool.empty())
        ok = platform_.shell.spawn({settingsTool, "set", "default-web-browser", desktopId}) && ok;
    if (!mimeTool.empty()) {
        std::vector<std::string> argv = {mimeTool, "default", desktopId};
        argv.insert(argv.end(), browserTypes().begin(), browserTypes().end());
        ok = platform_.shell.spawn(argv) && ok;
    }
    return ok;
}

bool ExternalPrograms::makeDefault() {
    if (!installDesktopEntry()) return false;
    const std::string before = currentDefaultBrowser();
    // The earlier default is stored only when it is another browser and differs from the stored
    // value, so repeated calls neither store this browser's own id nor rewrite the file for
    // nothing.
    if (!before.empty() && before != SelfHandlerCheck::kDesktopId &&
        before != settings_.previousDefaultBrowser) {
        settings_.previousDefaultBrowser = before;
        SettingsStore(paths_.settingsFile)
            .writeString("Settings", "PreviousDefaultBrowser", settings_.previousDefaultBrowser);
    }
    return setDefault(std::string(SelfHandlerCheck::kDesktopId));
}

bool ExternalPrograms::restoreDefault() {
    const std::string previous = settings_.previousDefaultBrowser;
    // Nothing remembered: this browser is simply no longer the default.
    if (previous.empty() || previous == SelfHandlerCheck::kDesktopId) {
        // If another browser is already the default, there is nothing to undo; otherwise there is
        // no known browser to hand the role back to.
        if (currentDefaultBrowser() != SelfHandlerCheck::kDesktopId) return true;
        Log::warning("ExternalPrograms", "no earlier default browser is known");
        return false;
    }
    return setDefault(previous);
}

}  // namespace velvane
