/*
 * Saves pages, their resources, dragged text and images to disk, and hands pages or links to the
 * mail program; registerCommands binds each of these to a command. Automatic saves go through
 * autoTarget, which picks the folder and name and creates the folder. saveByForm then writes the
 * chosen form: the fetched source, an engine archive completed later through onSaveAsComplete, a
 * script's HTML or text, or the whole content with its resources. Engine callbacks take a weak_ptr
 * from life_ and do nothing once it has expired. Resource files are written on writer threads that
 * the destructor joins.
 */
#include "pagedata/PageSaving.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "pagedata/CollectorLine.h"
#include "pagedata/JsonStrings.h"
#include "pagedata/WholeContent.h"
#include "platform/Guard.h"
#include "platform/Log.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"

namespace velvane {
namespace {

namespace fs = std::filesystem;
using page_names::PageFileName;

// Both how many sort-folder commands are registered from SortSaveFolderBase and how many folder
// names are listed, so a command offset matches a list index.
constexpr std::size_t kSortFolderItems = 256;
constexpr std::size_t kSortDialogFolders = 511;
// The kind passed to addLine with each saved-page line; the next two play the same part for images
// and text.
constexpr int kOutputPageSaved = 12;
constexpr int kOutputImageSaved = 13;
constexpr int kOutputTextSaved = 14;

// The document as HTML, its doctype first.
constexpr const char* kHtmlScript =
    "(document.doctype ? new XMLSerializer().serializeToString(document.doctype) + '\\n' : '')"
    " + document.documentElement.outerHTML";
// Yields "" when there is no body, so the result still parses as a string.
constexpr const char* kTextScript = "document.body ? document.body.innerText : ''";
// The document as HTML, the body's background, then the address of every image.
constexpr const char* kWholeContentScript = R"JS((function () {
  var out = [(document.doctype ? new XMLSerializer().serializeToString(document.doctype) + '\n' : '')
             + document.documentElement.outerHTML,
             document.body ? (document.body.getAttribute('background') || '') : ''];
  for (var i = 0; i < document.images.length; i++) out.push(document.images[i].src || '');
  return out;
})())JS";

// A command's caption as a dialog's title: no mnemonic, accelerator or dots.
std::string dialogCaption(int id) {
    // The accelerator after the tab is dropped, "&" marks are removed, and trailing dots and
    // blanks are stripped: "&Save Html...\tKey" becomes "Save Html".
    std::string caption(commandCaption(id));
    if (const auto tab = caption.find('\t'); tab != std::string::npos) caption.resize(tab);
    caption = replaceAll(caption, "&", "");
    while (!caption.empty() && (caption.back() == '.' || caption.back() == ' ')) caption.pop_back();
    return caption;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Writes data beside path first and moves it into place, so that a failed write leaves no
// half-written file.
bool writeWhole(const std::string& path, std::string_view data) {
    // The temporary name is the target plus ".part" in the same folder, so the rename stays on one
    // file system.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Closing before the check makes errors in flushing the buffer show in the stream state.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(part, ignored);
            return false;
        }
    }
    std::error_code error;
    // On this platform rename replaces an existing file at path.
    fs::rename(part, path, error);
    if (error) fs::remove(part, error);
    return !error;
}

// create_directories' own result is ignored; readiness is judged by whether a directory exists
// afterwards, so a folder that already exists counts as ready.
bool makeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The local file of a "file:" address.
std::string localPath(const std::string& url) {
    std::string path = url.substr(5);
    if (startsWith(path, "//")) path = path.substr(2);
    if (const auto cut = path.find_first_of("?#"); cut != std::string::npos) path.resize(cut);
    return percentDecoded(path);
}

// The name a mailed or email-subject page takes from its title.
std::string mailName(const std::string& title) {
    std::string name = title;
    // Only titles starting with "file:" or "http:" are cut to their last segment; other titles are
    // only cleaned.
    if (startsWith(name, "file:") || startsWith(name, "http:")) {
        const auto slash = name.rfind('/');
        if (slash != std::string::npos) name = name.substr(slash + 1);
    }
    name = page_names::cleanFileName(name);
    return name.empty() ? "page" : name;
}

}  // namespace

PageSaving::PageSaving(PlatformServices& platform, AppSettings& settings, const AppPaths& paths,
                       Hooks hooks)
    : platform_(platform), settings_(settings), paths_(paths), hooks_(std::move(hooks)) {}

PageSaving::~PageSaving() {
    // The writer threads must be joined here: destroying a std::thread that is still joinable
    // calls std::terminate.
    waitForWriters();
}

void PageSaving::registerCommands(CommandTable& commands) {
    // The page is resolved each time the command runs, not when it is registered. The handler does
    // nothing while the page function is missing or returns null.
    auto onPage = [this](void (PageSaving::*operation)(IPageEngine&),
                         std::function<IPageEngine*()> page) {
        return [this, operation, page] {
            if (IPageEngine* target = page ? page() : nullptr) (this->*operation)(*target);
        };
    };
    // The enable check mirrors the handler, so a command with an unset hook stays disabled.
    auto has = [](std::function<IPageEngine*()> page) {
        return [page] { return page && page() != nullptr; };
    };
    auto reference = [this] { return hooks_.referencePage ? hooks_.referencePage() : nullptr; };
    auto active = [this] { return hooks_.activePage ? hooks_.activePage() : nullptr; };

    commands.registerCommand(
        cmd::SaveAs,
        [reference] {
            // true lets the engine ask for the target itself; the automatic archive save passes
            // false and a path.
            if (IPageEngine* page = reference()) page->execWB(EngineCommand::SaveAs, true);
        },
        has(reference));
    commands.registerCommand(cmd::SaveHtml, onPage(&PageSaving::saveHtml, reference),
                             has(reference));
    commands.registerCommand(cmd::SaveWholeContent, onPage(&PageSaving::saveWholeContent, active),
                             has(active));
    // AutoSave and AutoSaveTab run the same save on the reference page.
    commands.registerCommand(cmd::AutoSave, onPage(&PageSaving::autoSave, reference),
                             has(reference));
    commands.registerCommand(cmd::AutoSaveTab, onPage(&PageSaving::autoSave, reference),
                             has(reference));
    // Enabled only while there is an active page, although it saves every page allPages returns.
    commands.registerCommand(
        cmd::AutoSaveAll, [this] { autoSaveAll(); }, has(active));
    auto sorted = [this, reference] {
        if (IPageEngine* page = reference()) sortedSave(*page);
    };
    // Both sorted-save commands share one handler, so they differ only in their ids.
    commands.registerCommand(cmd::AutoSortSave, sorted, has(reference));
    commands.registerCommand(cmd::AutoSortSaveTab, sorted, has(reference));
    commands.registerCommand(cmd::PageByEmail, onPage(&PageSaving::pageByEmail, active),
                             has(active));
    commands.registerCommand(cmd::LinkByEmail, onPage(&PageSaving::linkByEmail, active),
                             has(active));
    auto dragged = [this] { return hooks_.draggedText ? hooks_.draggedText() : std::string(); };
    // Enabled as soon as the hook is set; an empty dragged text is then ignored by saveText and
    // autoSaveText.
    auto hasDragged = [this] { return static_cast<bool>(hooks_.draggedText); };
    commands.registerCommand(
        cmd::DragSaveText, [this, dragged] { saveText(dragged()); }, hasDragged);
    commands.registerCommand(
        cmd::DragAutoSaveText, [this, dragged] { autoSaveText(dragged()); }, hasDragged);
    // Offsets 0 to kSortFolderItems-1 index the list sortFolderCaptions numbers from 1. An offset
    // past the current list does nothing.
    commands.registerRange(
        cmd::SortSaveFolderBase, static_cast<int>(kSortFolderItems),
        [this](int offset) { saveIntoSortFolder(static_cast<std::size_t>(offset)); },
        [active](int) { return active() != nullptr; });
}

// ---- folders and names

std::string PageSaving::documentsFolder(const std::string& programFolder) {
    // XDG_DOCUMENTS_DIR is used as it stands and HOME gets "Documents/"; the first one naming an
    // existing directory wins. Otherwise the program folder is used.
    for (const char* variable : {"XDG_DOCUMENTS_DIR", "HOME"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string folder = withSlash(value);
        if (std::string(variable) == "HOME") folder += "Documents/";
        std::error_code error;
        if (fs::is_directory(folder, error)) return folder;
    }
    return withSlash(programFolder);
}

PageSaving::Folders PageSaving::folders() const {
    const std::string documents = documentsFolder(paths_.programFolder);
    // Backslashes in the stored setting become "/" before resolving. An unset setting falls back
    // to a named folder under the documents folder, and every result ends with "/".
    auto folder = [&](const std::string& value, const char* fallback) {
        return withSlash(AppPaths::resolveFolderSetting(
            replaceAll(value, "\\", "/"), paths_.programFolder, documents + fallback));
    };
    return {folder(settings_.defaultDir, "My Html/"),
            folder(settings_.defaultDirSort, "My Html Sort/"),
            folder(settings_.imagePath, "My Pictures/")};
}

std::string PageSaving::titleOf(IPageEngine& page) const {
    // Without the displayTitle hook, the engine's location name stands in as the title.
    return hooks_.displayTitle ? hooks_.displayTitle(page) : page.locationName();
}

void PageSaving::cannotWrite(const std::string& path) {
    platform_.dialogs.messageBox(str(ids::CannotWriteFile) + path, str(ids::AppTitle),
                                 MessageBox::Ok | MessageBox::IconWarning);
}

std::optional<std::string> PageSaving::readySubfolder(const std::string& folder) {
    // On failure the user is told and the caller gets nothing, which stops the save.
    if (makeFolder(folder)) return folder;
    cannotWrite(folder);
    return std::nullopt;
}

std::optional<PageSaving::Target> PageSaving::autoTarget(
    IPageEngine& page, const std::optional<std::string>& sub,
    const std::optional<std::string>& fileName) {
    const std::string url = page.locationUrl();
    Target target;
    // Uses the title only when nameByTitle is set; the extension always comes from the address.
    target.name = page_names::pageFileName(url, titleOf(page), settings_.nameByTitle != 0);
    // A name given by the dialog replaces only the base name and keeps the extension.
    if (fileName && !fileName->empty()) target.name.name = page_names::cleanFileName(*fileName);
    const Folders places = folders();
    std::string subfolder = sub.value_or("");
    // A date folder is added only when no subfolder was passed; an explicit empty string means no
    // date folder.
    if (!sub && settings_.savePageByDate) {
        const LocalTime now = platform_.clock.localTime();
        subfolder = page_names::dayFolderName(now.year, now.month, now.day);
    }
    // An empty subfolder gives the auto-save folder; "News" gives sortSave + "News/". The site
    // folder is appended after this in both cases.
    target.folder = subfolder.empty() ? places.autoSave : places.sortSave + subfolder + "/";
    if (settings_.cateWithSite) {
        const std::string site = page_names::siteFolderName(url);
        if (!site.empty()) target.folder += site + "/";
    }
    // The folder is created here, so every target returned exists as a directory.
    const auto ready = readySubfolder(target.folder);
    if (!ready) return std::nullopt;
    return target;
}

// ---- automatic saves

void PageSaving::autoSave(IPageEngine& page) {
    if (const auto target = autoTarget(page, std::nullopt, std::nullopt)) saveByForm(page, *target);
}

void PageSaving::autoSaveAll() {
    if (!hooks_.allPages) return;
    const auto pages = hooks_.allPages();
    // Pages are saved from last to first, and null entries are skipped.
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (*it) autoSave(**it);
}

void PageSaving::saveByForm(IPageEngine& page, const Target& target) {
    const std::string url = page.locationUrl();
    const auto form = static_cast<AutoSaveForm>(settings_.autoSave);
    // The callbacks below check this weak copy and return early once the object has gone.
    std::weak_ptr<int> life = life_;
    IPageEngine* engine = &page;
    // What a script hands back, written into a new file beside the others.
    auto writeScriptResult = [this, life, engine, url](const std::string& path,
                                                       const char* script) {
        engine->runScript(
            script, [this, life, engine, url, path](bool ok, const std::string& json) {
                guard("PageSaving script save", [&] {
                    if (life.expired()) return;
                    const auto text = ok ? json_strings::parseString(json) : std::nullopt;
                    if (!text || !writeWhole(path, *text)) return cannotWrite(path);
                    reportPageSaved(*engine, path);
                });
            });
    };
    switch (form) {
        case AutoSaveForm::OriginalHtml: {
            const std::string path =
                page_names::uniquePath(target.folder, target.name.name, target.name.extension);
            // The target path is fixed before fetching, so a second save of the same page
            // meanwhile gets its own "[n]" name.
            page.fetchResource(url, [this, life, engine, url, path](bool ok, std::string data) {
                guard("PageSaving original save", [&] {
                    if (life.expired()) return;
                    // If the engine fetch fails, a local page is read straight from its file.
                    if (!ok && startsWith(url, "file:")) {
                        std::ifstream in(localPath(url), std::ios::binary);
                        data.assign(std::istreambuf_iterator<char>(in), {});
                        // A file that cannot be opened leaves the stream failed and not at its
                        // end, so ok stays false.
                        ok = static_cast<bool>(in) || in.eof();
                    }
                    if (!ok || !writeWhole(path, data)) return cannotWrite(path);
                    reportPageSaved(*engine, path);
                });
            });
            break;
        }
        case AutoSaveForm::WebArchive: {
            const std::string path =
                page_names::uniquePath(target.folder, target.name.name, ".mht");
            // Recorded before the engine call so that onSaveAsComplete can later recognise this
            // path as an automatic save and report it.
            pendingArchives_[path] = url;
            if (!page.execWB(EngineCommand::SaveAs, false, path)) {
                // A save the engine refuses at once leaves no entry behind.
                pendingArchives_.erase(path);
                cannotWrite(path);
            }
            break;
        }
        case AutoSaveForm::WebPageHtml:
            writeScriptResult(page_names::uniquePath(target.folder, target.name.name, ".htm"),
                              kHtmlScript);
            break;
        case AutoSaveForm::Text:
            writeScriptResult(page_names::uniquePath(target.folder, target.name.name, ".txt"),
                              kTextScript);
            break;
        case AutoSaveForm::WholePage:
        case AutoSaveForm::WholeContent:
        default: {
            const std::string& e = target.name.extension;
            // An image or ".shtml" extension from the address is replaced with ".htm", since whole
            // content is always written as HTML.
            const std::string extension = e == ".htm" || e == ".html" ? e : ".htm";
            wholeContent(page, page_names::uniquePath(target.folder, target.name.name, extension),
                         true);
            break;
        }
    }
}

void PageSaving::reportPageSaved(IPageEngine& page, const std::string& target) {
    if (hooks_.markSaved) hooks_.markSaved(page);
    if (hooks_.addLine)
        hooks_.addLine(str(ids::PageSaved) + target + " <= " + page.locationUrl(),
                       kOutputPageSaved);
}

void PageSaving::onSaveAsComplete(IPageEngine& page, const std::string& path, bool ok,
                                  const std::string& reason) {
    // Only paths recorded by the automatic archive save are reported as saved; failures are shown
    // for any path.
    const bool automatic = pendingArchives_.erase(path) > 0;
    if (!ok) {
        Log::warning("PageSaving::onSaveAsComplete", path + ": " + reason);
        cannotWrite(path);
        return;
    }
    if (automatic) reportPageSaved(page, path);
}

// ---- sorted saves

void PageSaving::sortedSave(IPageEngine& page, bool skipDialog) {
    // With showSortSaveDlg set, Alt hides the dialog; without it, Alt shows the dialog. skipDialog
    // shows it only with Alt. No remembered folder always forces the dialog.
    const bool alt = platform_.keys.alt();
    bool showDialog = settings_.showSortSaveDlg ? !alt : alt;
    if (skipDialog) showDialog = alt;
    if (settings_.sortSaveFolder.empty()) showDialog = true;
    if (!showDialog) {
        if (const auto target = autoTarget(page, settings_.sortSaveFolder, std::nullopt))
            saveByForm(page, *target);
        return;
    }
    // Without a dialog object, a save that needs the dialog does nothing.
    if (!sortDialog_) return;
    SortSaveFolders places(folders().sortSave);
    if (!places.ensureRoot()) return cannotWrite(places.root());
    const std::string url = page.locationUrl();
    SortSaveQuestion question;
    question.nameByTitle = page_names::pageFileName(url, titleOf(page), true).name;
    question.nameByAddress = page_names::nameFromAddress(url).name;
    question.byTitle = settings_.nameByTitle != 0;
    question.selected = settings_.sortSaveFolder;
    bool showSwitch = settings_.showSortSaveDlg != 0;
    // The dialog may change showSwitch, and the value is stored even when the dialog is cancelled.
    const auto answer = sortDialog_->ask(question, places, showSwitch);
    settings_.showSortSaveDlg = showSwitch ? 1 : 0;
    if (!answer) return;
    std::optional<std::string> sub;
    // Only a chosen folder is remembered. Any other choice passes "", which saves into the
    // auto-save folder without a date folder.
    if (answer->choice == SortSaveAnswer::Choice::Folder) {
        settings_.sortSaveFolder = answer->folder;
        sub = answer->folder;
    } else {
        sub = std::string();
    }
    if (const auto target = autoTarget(page, sub, answer->fileName)) saveByForm(page, *target);
}

std::vector<std::string> PageSaving::sortFolderCaptions() const {
    std::vector<std::string> captions;
    const auto names = SortSaveFolders(folders().sortSave).list(kSortFolderItems);
    for (std::size_t i = 0; i < names.size(); ++i)
        captions.push_back(std::to_string(i + 1) + ". " + names[i]);
    return captions;
}

void PageSaving::saveIntoSortFolder(std::size_t index) {
    const auto names = SortSaveFolders(folders().sortSave).list(kSortFolderItems);
    IPageEngine* page = hooks_.activePage ? hooks_.activePage() : nullptr;
    if (index >= names.size() || !page) return;
    settings_.sortSaveFolder = names[index];
    // skipDialog is true, so the save goes straight into the picked folder unless Alt is held.
    sortedSave(*page, true);
}

// ---- whole content

void PageSaving::saveWholeContent(IPageEngine& page) {
    const std::string url = page.locationUrl();
    // Local pages use the engine's own save dialog instead of the resource collection.
    if (startsWith(url, "file:")) {
        page.execWB(EngineCommand::SaveAs, true);
        return;
    }
    const PageFileName name = page_names::nameFromAddress(url);
    const auto chosen = platform_.dialogs.saveFile(
        dialogCaption(cmd::SaveWholeContent),
        {{"HTML Files (*.htm;*.html)", {"*.htm", "*.html"}}, {"All Files (*.*)", {"*"}}},
        folders().autoSave + name.name + ".htm");
    if (!chosen) return;
    std::string path = *chosen;
    const std::string extension = lowerAscii(fs::path(path).extension().string());
    // A chosen "page.txt" becomes "page.txt.htm".
    if (extension != ".htm" && extension != ".html") path += ".htm";
    wholeContent(page, path, false);
}

void PageSaving::wholeContent(IPageEngine& page, const std::string& target, bool automatic) {
    const std::string url = page.locationUrl();
    std::weak_ptr<int> life = life_;
    IPageEngine* engine = &page;
    page.runScript(kWholeContentScript, [=, this](bool ok, const std::string& json) {
        guard("PageSaving::wholeContent", [&] {
            if (life.expired()) return;
            // items[0] is the HTML, items[1] the body background, and the rest are image
            // addresses, in the order the script builds them.
            const auto items = ok ? json_strings::parseArray(json) : std::nullopt;
            if (!items || items->empty()) return cannotWrite(target);
            const std::string& html = (*items)[0];
            const std::string base = whole_content::baseAddress(url);
            const std::string root = whole_content::siteRoot(url);
            std::vector<std::string> addresses;
            std::set<std::string> seen;
            auto add = [&](const std::string& address) {
                // Empty addresses are dropped, and the first occurrence of an address fixes its
                // place in the list.
                if (!address.empty() && seen.insert(address).second) addresses.push_back(address);
            };
            for (std::size_t i = 2; i < items->size(); ++i) add((*items)[i]);
            if (items->size() > 1 && !(*items)[1].empty())
                add((*items)[1].find(':') == std::string::npos ? base + (*items)[1] : (*items)[1]);
            for (const std::string& address : whole_content::resourceAddresses(html, base, root))
                add(address);
            // The page is written at once with its original HTML, and the writer overwrites it
            // once the resources are in.
            if (!writeWhole(target, html)) return cannotWrite(target);
            if (automatic) reportPageSaved(*engine, target);
            if (addresses.empty()) return;

            // Every resource gets its own name in the folder, also two of the same name.
            struct Job {
                std::string target, html, base, root, folder, folderName;
                std::map<std::string, std::string> files;  // address -> file name
                std::map<std::string, std::string> data;   // file name -> bytes
                std::size_t waiting = 0;
            };
            auto job = std::make_shared<Job>();
            const fs::path targetPath(target);
            job->target = target;
            job->html = html;
            job->base = base;
            job->root = root;
            // For target "a/page.htm" the resources go into "a/page_files/".
            job->folderName = targetPath.stem().string() + "_files";
            job->folder = withSlash(targetPath.parent_path().string()) + job->folderName + "/";
            std::set<std::string> taken;
            for (const std::string& address : addresses) {
                std::string file = whole_content::resourceFileName(address);
                // Addresses without a usable file name are not fetched at all.
                if (file.empty()) continue;
                const fs::path named(file);
                // Names are compared in lower case, so a second "logo.png" and a "Logo.png" both
                // get "logo[1].png"-style names.
                for (int n = 1; !taken.insert(lowerAscii(file)).second; ++n)
                    file = named.stem().string() + "[" + std::to_string(n) + "]" +
                           named.extension().string();
                job->files[address] = file;
            }
            job->waiting = job->files.size();
            // The loop runs over a copy because a failing fetch erases its entry from job->files,
            // possibly while this loop is still running.
            const auto files = job->files;
            for (const auto& entry : files) {
                // Named copies: a lambda cannot capture a structured binding on every compiler.
                const std::string& address = entry.first;
                const std::string& file = entry.second;
                engine->fetchResource(address, [this, life, job, address, file](bool fetched,
                                                                                std::string data) {
                    guard("PageSaving resource", [&] {
                        if (life.expired()) return;
                        if (fetched)
                            job->data[file] = std::move(data);
                        else
                            job->files.erase(address);
                        // Only the last answer goes on; when every fetch failed, job->files is
                        // empty and the writer returns at once.
                        if (--job->waiting > 0) return;
                        // Files only from here on, on a thread of its own.
                        startWriter([job] {
                            if (job->files.empty()) return;
                            if (!makeFolder(job->folder)) {
                                Log::warning("PageSaving writer", "cannot make " + job->folder);
                                return;
                            }
                            std::map<std::string, std::string> written;
                            // Only files that were written reach rewrite, which gets them as
                            // address-to-name pairs.
                            for (const auto& [address, file] : job->files)
                                if (writeWhole(job->folder + file, job->data[file]))
                                    written[address] = file;
                            const std::string page = whole_content::rewrite(
                                job->html, job->base, job->root, written, job->folderName);
                            if (!writeWhole(job->target, page))
                                Log::warning("PageSaving writer", "cannot write " + job->target);
                        });
                    });
                });
            }
        });
    });
}

bool PageSaving::startWriter(std::function<void()> work) {
    // The lock guards writers_ against waitForWriters swapping it out at the same time.
    std::lock_guard lock(writersMutex_);
    try {
        writers_.emplace_back([work = std::move(work)] { guard("PageSaving writer", work); });
        return true;
    } catch (const std::system_error&) {
        // No thread to be had: write here rather than lose the page's resources.
        guard("PageSaving writer", work);
        return false;
    }
}

void PageSaving::waitForWriters() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(writersMutex_);
        // Swapped out under the lock and joined outside it, so startWriter is not held up while
        // threads finish.
        running.swap(writers_);
    }
    for (std::thread& writer : running)
        if (writer.joinable()) writer.join();
}

// ---- interactive HTML

void PageSaving::saveHtml(IPageEngine& page) {
    // Only the suggested name follows nameByTitle; the user's chosen path is used as it is.
    const PageFileName name =
        page_names::pageFileName(page.locationUrl(), titleOf(page), settings_.nameByTitle != 0);
    const auto chosen = platform_.dialogs.saveFile(
        dialogCaption(cmd::SaveHtml),
        {{"HTML Files (*.htm;*.html)", {"*.htm", "*.html"}}, {"All Files (*.*)", {"*"}}},
        folders().autoSave + name.name + ".htm");
    if (!chosen) return;
    std::weak_ptr<int> life = life_;
    const std::string path = *chosen;
    page.runScript(kHtmlScript, [this, life, path](bool ok, const std::string& json) {
        guard("PageSaving::saveHtml", [&] {
            if (life.expired()) return;
            const auto text = ok ? json_strings::parseString(json) : std::nullopt;
            if (!text || !writeWhole(path, *text)) cannotWrite(path);
        });
    });
}

// ---- text

void PageSaving::saveText(const std::string& text) {
    if (text.empty()) return;
    std::size_t end = 0;
    while (end < text.size() && !page_names::forbiddenInFileName(text[end])) ++end;
    const std::string name =
        page_names::cutUtf8(end == 0 ? page_names::cleanFileName(text) : text.substr(0, end),
                            page_names::kMaxTitleBytes);
    const auto chosen =
        platform_.dialogs.saveFile(dialogCaption(cmd::DragSaveText),
                                   {{"Text Files (*.txt)", {"*.txt"}}, {"All Files (*.*)", {"*"}}},
                                   folders().autoSave + name + ".txt");
    if (!chosen) return;
    std::string path = *chosen;
    // A chosen name without an extension gets ".txt"; any other extension is kept.
    if (!fs::path(path).has_extension()) path += ".txt";
    if (!writeWhole(path, text)) cannotWrite(path);
}

void PageSaving::autoSaveText(const std::string& text) {
    if (text.empty()) return;
    IPageEngine* page = hooks_.activePage ? hooks_.activePage() : nullptr;
    const std::string url = page ? page->locationUrl() : std::string();
    std::string folder = folders().autoSave;
    if (settings_.cateWithSite && page) {
        const std::string site = page_names::siteFolderName(url);
        if (!site.empty()) folder += site + "/";
    }
    if (!readySubfolder(folder)) return;
    // The name comes from locationName, not from titleOf, and falls back to "text" without a page
    // or with an empty name.
    std::string name = page ? page_names::nameFromTitle(page->locationName()) : std::string();
    if (name.empty()) name = "text";
    const std::string path = page_names::uniquePath(folder, name, ".txt");
    if (!writeWhole(path, text)) return cannotWrite(path);
    if (hooks_.addLine) hooks_.addLine(str(ids::TextSaved) + path + " <= " + url, kOutputTextSaved);
}

// ---- images

void PageSaving::saveImage(const std::string& source) {
    if (source.empty()) return;
    IPageEngine* page = hooks_.activePage ? hooks_.activePage() : nullptr;
    const std::string pageUrl = page ? page->locationUrl() : std::string();
    std::string folder = folders().images;
    // The site folder needs a page; without one, images go straight into the image folder.
    if (settings_.imgCateWithSite && page) {
        const std::string site = page_names::siteFolderName(pageUrl);
        if (!site.empty()) folder += site + "/";
    }
    auto cannotSave = [this] {
        platform_.dialogs.messageBox(str(ids::CannotSaveImage), str(ids::AppTitle),
                                     MessageBox::Ok | MessageBox::IconWarning);
    };
    // The bytes into the folder, unless the same image (same size) is there already.
    auto keep = [this, folder, pageUrl, cannotSave](std::string name, const std::string& data) {
        if (data.empty()) return cannotSave();
        if (!makeFolder(folder)) return cannotSave();
        if (name.empty()) name = "image";
        const std::string existing = folder + name;
        std::error_code error;
        // An existing file of the same name and the same byte size counts as the same image, so
        // nothing is written and only the status text reports it.
        if (fs::is_regular_file(existing, error) && fs::file_size(existing, error) == data.size()) {
            if (hooks_.statusText) hooks_.statusText(str(ids::ImageExisted) + existing);
            return;
        }
        const std::string path = page_names::uniquePath(existing);
        if (!writeWhole(path, data)) return cannotSave();
        if (hooks_.addLine)
            hooks_.addLine(str(ids::ImageSaved) + path + " <= " + pageUrl, kOutputImageSaved);
    };
    // Anything with "://" or a "data:" address is fetched through the page; everything else is
    // read as a local path.
    const bool address = source.find("://") != std::string::npos || startsWith(source, "data:");
    if (!address) {
        // A local file: its name without the copy number ("[1]") a cache gives it.
        std::string name = fs::path(source).filename().string();
        // The last bracket pair is removed: "pic[1].png" becomes "pic.png".
        const auto open = name.rfind('[');
        const auto close = name.rfind(']');
        if (open != std::string::npos && close != std::string::npos && open < close)
            name.erase(open, close - open + 1);
        std::ifstream in(source, std::ios::binary);
        if (!in) return cannotSave();
        std::string data((std::istreambuf_iterator<char>(in)), {});
        return keep(name, data);
    }
    // Fetching needs a page engine, so an address without an active page fails.
    if (!page) return cannotSave();
    std::weak_ptr<int> life = life_;
    const std::string name = whole_content::resourceFileName(source);
    page->fetchResource(source, [life, keep, cannotSave, name](bool ok, std::string data) {
        guard("PageSaving::saveImage", [&] {
            if (life.expired()) return;
            if (!ok) return cannotSave();
            keep(name, data);
        });
    });
}

// ---- mail

void PageSaving::pageByEmail(IPageEngine& page) {
    const std::string mailer = platform_.shell.findProgram("xdg-email");
    if (mailer.empty()) {
        platform_.dialogs.messageBox(str(ids::MailClientNotFound), str(ids::AppTitle),
                                     MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    const std::string url = page.locationUrl();
    const std::string title = titleOf(page);
    auto send = [this, mailer, title](const std::string& file) {
        // The mail program gets the title as subject and the file as attachment; a failed start
        // only shows a message.
        if (!platform_.shell.spawn({mailer, "--subject", title, "--attach", file}))
            platform_.dialogs.messageBox(str(ids::MailClientFailed), str(ids::AppTitle),
                                         MessageBox::Ok | MessageBox::IconWarning);
    };
    // A local page is attached from its own file without making a copy.
    if (startsWith(url, "file:")) return send(localPath(url));
    // The mail program reads the attachment after we hand it over, so the copy stays in a
    // folder of our own below the temporary folder.
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder =
        withSlash(tmp && *tmp ? tmp : "/tmp") + "velvane-mail-" + std::to_string(getuid()) + "/";
    std::error_code error;
    fs::create_directories(folder, error);
    // The folder is set to owner-only access, replacing any other permissions it had.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    const std::string path = page_names::uniquePath(folder, mailName(title), ".html");
    const std::string base = whole_content::baseAddress(url);
    std::weak_ptr<int> life = life_;
    page.runScript(kHtmlScript, [this, life, path, base, send](bool ok, const std::string& json) {
        guard("PageSaving::pageByEmail", [&] {
            if (life.expired()) return;
            const auto html = ok ? json_strings::parseString(json) : std::nullopt;
            if (!html) return cannotWrite(path);
            // A BASE tag makes the copy's relative links resolve against the page's address; every
            // CR is then dropped from the HTML.
            std::string body = "<BASE HREF=\"" + base + "\">\n";
            for (char c : *html)
                if (c != '\r') body += c;
            if (!writeWhole(path, body)) return cannotWrite(path);
            send(path);
        });
    });
}

void PageSaving::linkByEmail(IPageEngine& page) {
    const std::string mailer = platform_.shell.findProgram("xdg-email");
    if (mailer.empty()) {
        platform_.dialogs.messageBox(str(ids::MailClientNotFound), str(ids::AppTitle),
                                     MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    const std::string url = page.locationUrl();
    // A local page's subject is its file path; any other page gets its cleaned title plus ".htm".
    // The address itself goes in the body.
    std::string subject = startsWith(url, "file:") ? localPath(url) : mailName(titleOf(page));
    if (!startsWith(url, "file:")) subject += ".htm";
    if (!platform_.shell.spawn({mailer, "--subject", subject, "--body", url}))
        platform_.dialogs.messageBox(str(ids::MailClientFailed), str(ids::AppTitle),
                                     MessageBox::Ok | MessageBox::IconWarning);
}

}  // namespace velvane
