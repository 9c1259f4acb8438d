/*
 * Connects the favorites folder on disk to commands, menus and dialogs. Registered commands route
 * to opening, adding, importing, exporting and reordering; every change goes through markChanged,
 * which gathers changes arriving close together into one timed rebuild of the links folder, menus
 * and views. Opening a favourite resolves a ".url" or ".lnk" file to an address and then hands it
 * off, reuses the active window or opens a new one. The item context menu and the dialog callbacks
 * in dialogs and hooks are supplied from outside; a missing callback leaves its command doing
 * nothing.
 */
#include "favorites/CFavorites.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppPaths.h"
#include "app/settings/AppSettings.h"
#include "app/settings/AtomicFile.h"
#include "favorites/AddFavoriteModel.h"
#include "favorites/AddUrlHereModel.h"
#include "favorites/BookmarkFile.h"
#include "favorites/FavoriteFileName.h"
#include "favorites/FavoritesTransfer.h"
#include "favorites/InternetShortcut.h"
#include "favorites/ShortcutResolver.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "text/TextFunctions.h"
#include "ui/CommandIds.h"
#include "ui/CommandInfo.h"
#include "ui/CommandTable.h"
#include "ui/DialogText.h"
#include "ui/MenuTranslator.h"
#include "windows/CChildFrame.h"
#include "windows/CFixedHtmlView.h"
#include "windows/CWindowManager.h"

namespace velvane {
namespace fs = std::filesystem;

namespace {

// Changes within this time make one rebuild.
constexpr int kRebuildDelayMs = 200;
// Paired with this as the timer key, so setTimer, hasTimer and killTimer all refer to this
// object's single rebuild timer.
constexpr int kRebuildTimer = 1401;
// A bookmark file larger than this is no bookmark file.
constexpr std::uintmax_t kLargestBookmarkFile = 64u * 1024 * 1024;

// Replaces the first "%1" with first and then the first "%2" with second; a marker absent from the
// pattern is simply skipped.
std::string fillIn(std::string pattern, const std::string& first, const std::string& second = {}) {
    for (const auto& [mark, text] : {std::pair{"%1", first}, std::pair{"%2", second}})
        if (const auto at = pattern.find(mark); at != std::string::npos)
            pattern.replace(at, 2, text);
    return pattern;
}

// Only the exact suffixes ".exe" and ".EXE" match; a mixed-case suffix does not.
bool endsWithExe(const std::string& path) {
    return path.size() >= 4 && (path.compare(path.size() - 4, 4, ".exe") == 0 ||
                                path.compare(path.size() - 4, 4, ".EXE") == 0);
}

// A folder-like target: its last segment has no extension (or ends in ".") and it is a local
// or shell path.
std::string parentOf(const std::string& path) {
    // One trailing slash is dropped first so a folder path gives its parent: "/F/x/y/" gives
    // "/F/x/", and a path without a slash gives "".
    const std::string bare =
        path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    const std::size_t slash = bare.rfind('/');
    return slash == std::string::npos ? std::string() : bare.substr(0, slash + 1);
}

// Same trailing-slash handling as parentOf: "/F/x/y/" gives "y", "/F/a.url" gives "a.url".
std::string leafOf(const std::string& path) {
    const std::string bare =
        path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    const std::size_t slash = bare.rfind('/');
    return slash == std::string::npos ? bare : bare.substr(slash + 1);
}

// True for a local or shell target whose last segment, after the last "/" or "\", has no dot or
// ends with one: "C:\Users\docs" is folder-like, "C:\a\b.txt" and any "http:" address are not.
bool folderLikeTarget(const std::string& target) {
    const bool local = target.rfind("file:", 0) == 0 || target.rfind("\\\\", 0) == 0 ||
                       target.rfind("shell:", 0) == 0 || target.rfind("/", 0) == 0 ||
                       (target.size() >= 3 && target[1] == ':' && target[2] == '\\');
    if (!local) return false;
    const std::size_t slash = target.find_last_of("/\\");
    const std::string last = target.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = last.rfind('.');
    return dot == std::string::npos || dot + 1 == last.size();
}

}  // namespace

// menus_ is built from order_, so order_ must be initialised first, which the member declaration
// order decides.
CFavorites::CFavorites(PlatformServices& platform, AppSettings& settings, const AppPaths& paths,
                       CWindowManager& windows)
    : platform_(platform),
      settings_(settings),
      paths_(paths),
      windows_(windows),
      folder_(settings, paths, FavoritesFolder::dataHomeFromEnvironment()),
      order_(platform.platformValues),
      menus_(order_) {}

// The pending timer callback captures this, so it is removed before the object goes away.
CFavorites::~CFavorites() {
    platform_.scheduler.killTimer({this, kRebuildTimer});
}

void CFavorites::registerCommands(CommandTable& commands) {
    const auto hasPage = [this] { return windows_.activeWindow() != nullptr; };
    commands.registerCommand(
        cmd::AddToFavorites, [this] { addPage(windows_.activeWindow()); }, hasPage);
    // No enable check here; addPage itself returns when referenceWindow gives no window.
    commands.registerCommand(cmd::AddTabToFavorites,
                             [this] { addPage(windows_.referenceWindow()); });
    // Greyed until the toolkit gives the organising window.
    commands.registerCommand(
        cmd::OrganizeFavorites,
        [this] {
            // A rebuild is queued even when no organise window is set or nothing was moved.
            if (dialogs.organize) dialogs.organize();
            markChanged(Change::Changed);
        },
        [this] { return static_cast<bool>(dialogs.organize); });
    commands.registerCommand(cmd::ImportFavorites, [this] { importFavorites(); });
    commands.registerCommand(cmd::ExportFavorites, [this] { exportFavorites(); });
    commands.registerCommand(cmd::ResetFavoritesOrder, [this] { resetOrder(); });
    // openItem takes the offset within the range, the same index menus_.itemPath uses in itemMenu
    // and runItemMenu.
    commands.registerRange(cmd::FavoriteItemBase, cmd::FavoriteItemCount,
                           [this](int number) { openItem(number); });
    commands.registerRange(cmd::FavoritesOpenAllBase, cmd::FavoritesOpenAllCount,
                           [this](int k) { openAll(k); });
    commands.registerRange(
        cmd::FavoritesAddHereBase, cmd::FavoritesAddHereCount, [this](int k) { addUrlHere(k); },
        [this](int) { return windows_.activeWindow() != nullptr; });
}

// Settings are read afresh on each call, and linksFolder_ must already hold the current links
// folder, which rebuild sets just before calling this.
FavoritesMenuOptions CFavorites::menuOptions() const {
    FavoritesMenuOptions options;
    options.favoritesFolder = folder_.favorites();
    options.linksFolder = linksFolder_;
    options.caption = hooks.caption;
    options.showHidden = settings_.showHiddenFav != 0;
    options.displayOpenAll = settings_.displayOpenAll != 0;
    options.displayAddFav = settings_.displayAddFav != 0;
    options.favShowUrl = settings_.favShowUrl != 0;
    options.openAllCaption = str(ids::OpenAllUrl);
    options.addHereCaption = str(ids::AddUrlHere);
    return options;
}

void CFavorites::rebuild(Change change) {
    // The timer is killed and pending_ cleared before the callbacks below, so a change reported
    // while views rebuild schedules a fresh rebuild instead of being lost.
    platform_.scheduler.killTimer({this, kRebuildTimer});
    pending_ = Change::None;
    // A missing favorites folder is only logged; the menus are still rebuilt from whatever the
    // folder gives.
    if (!folder_.ensureExists())
        Log::warning("favorites", "no favorites folder at " + folder_.favorites());
    linksFolder_ = folder_.links(platform_.platformValues, str(ids::LinksFolderName));
    menus_.splitColumns = hooks.splitColumns;
    menus_.rebuild(menuOptions());
    if (views.rebuilt) views.rebuilt(change);
    // A change made in the side panel is already shown there, so only other changes reload it.
    if (change != Change::FromSidePanel && views.reloadSidePanel) views.reloadSidePanel();
}

void CFavorites::markChanged(Change change) {
    if (change == Change::None) return;
    // A change from elsewhere also reloads the side panel; it wins over one from the panel.
    if (pending_ != Change::Changed) pending_ = change;
    // Within the 200 ms window later changes only update pending_; the first change alone starts
    // the timer, so a burst gives one rebuild.
    if (platform_.scheduler.hasTimer({this, kRebuildTimer})) return;
    platform_.scheduler.setTimer({this, kRebuildTimer}, kRebuildDelayMs, [this] {
        // Killed inside its own callback so it fires once; rebuild kills it as well because
        // rebuild is also called directly.
        platform_.scheduler.killTimer({this, kRebuildTimer});
        rebuild(pending_);
    });
}

// The address behind a ".url" or ".lnk" favourite; any other file or an unresolvable shortcut
// gives "".
std::string CFavorites::addressOf(const std::string& path) {
    if (hasUrlSuffix(path)) return InternetShortcut::read(path).url;
    if (hasLnkSuffix(path))
        if (const auto target = ShortcutResolver::resolve(path)) return target->target;
    return "";
}

// Only a ".lnk" whose target resolves, is not a program and is not empty yields an address to open
// in a batch.
std::optional<std::string> CFavorites::batchAddress(const std::string& path) {
    if (!hasLnkSuffix(path)) return std::nullopt;
    const auto target = ShortcutResolver::resolve(path);
    // A batch opens pages; it starts no program.
    if (!target || target->program || target->target.empty()) return std::nullopt;
    return target->target;
}

// An index that names no menu item opens nothing and returns false.
bool CFavorites::openItem(int number) {
    const auto path = menus_.itemPath(number);
    return path && openFavoriteText(*path);
}

bool CFavorites::openFavoriteText(const std::string& favorite, int flags, FavoriteWindow where) {
    std::string text = favorite;
    if (text.empty()) return false;
    if (hasUrlSuffix(text)) {
        const InternetShortcut shortcut = InternetShortcut::read(text);
        // The flags argument is replaced by the shortcut's own property for a ".url" file; a
        // ".lnk" keeps the caller's flags.
        flags = shortcut.property;
        text = shortcut.url;
        if (text.empty()) return false;
    } else if (hasLnkSuffix(text)) {
        const auto target = ShortcutResolver::resolve(text);
        if (!target) {
            // An unresolvable shortcut opens a blank page rather than failing.
            text = "about:blank";
        } else {
            // A program target is started directly, an ".exe" path is opened by the system;
            // neither reaches a browser window.
            if (target->program || endsWithExe(target->target)) {
                if (target->program) return platform_.shell.spawn({target->target});
                return platform_.shell.openWithDefault(target->target);
            }
            text = target->target;
            // With openFolderOut, a folder-like target goes to the system's file handler instead
            // of a page.
            if (settings_.openFolderOut && folderLikeTarget(text))
                return platform_.shell.openWithDefault(text);
        }
    }
    // The external hook may claim the address; when it does, no window is opened or navigated.
    if (hooks.externalHandOff && hooks.externalHandOff(text)) return true;

    CChildFrame* active = windows_.activeWindow();
    // The active window is reused only when the caller leaves the choice to the settings, new
    // windows are off and the control key is not held; that path applies no download-control
    // flags.
    if (active && where == FavoriteWindow::AsSettingsSay && !settings_.favInNewWindow &&
        !platform_.keys.control()) {
        active->view().navigate(text);
        return true;
    }
    CChildFrame* window = windows_.open({.mode = OpenMode::Create, .target = OpenTarget::Blank});
    if (!window) return false;
    CFixedHtmlView& view = window->view();
    // The flags go to both the navigation state and the engine before navigating, so the first
    // load already uses them.
    if (flags != InternetShortcut::kNoFlags) {
        view.nav.initDownloadControl(static_cast<std::uint32_t>(flags));
        view.engine().setDownloadControl(static_cast<std::uint32_t>(flags));
    }
    view.navigate(text);
    // The address bar shows the text when new windows become active or when this is the only
    // window.
    if (settings_.activeNew || windows_.allWindows().size() == 1)
        platform_.frame.setAddressText(text);
    return true;
}

void CFavorites::addPage(CChildFrame* window) {
    if (!window) return;
    // A fixed title takes priority; without a title or an address nothing is added.
    const std::string title = window->fixedTitle.empty() ? window->title : window->fixedTitle;
    const std::string address = window->view().location();
    if (title.empty() || address.empty()) return;
    addFavorite(address, title);
}

void CFavorites::addFavorite(const std::string& url, const std::string& title) {
    if (url.empty() || !dialogs.addFavorite) return;
    // The folder is made first so the dialog's folder list and createFolder have somewhere to
    // start.
    folder_.ensureExists();
    AddFavoriteModel model(folder_.favorites(), title.empty() ? cutDialogText(url) : title, url);
    // The dialog reopens until saveAdded reports the matter closed or the user cancels.
    while (dialogs.addFavorite(model))
        if (saveAdded(model)) return;
}

// Asks about the file by its display name, not its full path; only Yes allows replacing it.
bool CFavorites::confirmReplace(const std::string& path) {
    return platform_.dialogs.messageBox(
               fillIn(str(ids::FavoriteExists), favoriteDisplayName(fs::path(path).filename())),
               str(ids::AppTitle),
               MessageBox::YesNo | MessageBox::IconQuestion) == MessageBox::IdYes;
}

// Returns true to close the dialog: after a write or a reported write failure. A missing name or a
// declined replace returns false so the user can edit again.
bool CFavorites::saveAdded(AddFavoriteModel& model) {
    auto outcome = model.save(false);
    if (outcome == AddFavoriteModel::Outcome::Exists) {
        if (!confirmReplace(model.targetPath())) return false;
        outcome = model.save(true);
    }
    switch (outcome) {
        case AddFavoriteModel::Outcome::Written:
            markChanged(Change::Changed);
            return true;
        case AddFavoriteModel::Outcome::NoName:
            messageBox(platform_.dialogs, ids::FavoriteNeedsName, MessageBox::Ok);
            return false;
        default:
            platform_.dialogs.messageBox(fillIn(str(ids::FavoriteNotWritten), model.targetPath()),
                                         str(ids::AppTitle),
                                         MessageBox::Ok | MessageBox::IconError);
            return true;
    }
}

void CFavorites::addUrlHere(int folderIndex) {
    const auto folder = menus_.folderPath(folderIndex);
    CChildFrame* window = windows_.activeWindow();
    // Needs a valid folder index, an active page and the dialog callback.
    if (!folder || !window || !dialogs.addUrlHere) return;
    const std::string title = window->fixedTitle.empty() ? window->title : window->fixedTitle;
    AddUrlHereModel model =
        AddUrlHereModel::forPage(title, window->view().location(), *folder, folder_.favorites(),
                                 window->view().nav.downloadControl(),
                                 static_cast<std::uint32_t>(settings_.defaultProperty));
    while (dialogs.addUrlHere(model)) {
        const std::string path = model.targetPath();
        // An empty name or a declined replace reopens the dialog; a failed write is reported, yet
        // the dialog still closes and a rebuild is queued.
        if (path.empty()) {
            messageBox(platform_.dialogs, ids::FavoriteNeedsName, MessageBox::Ok);
            continue;
        }
        std::error_code error;
        if (fs::symlink_status(path, error).type() != fs::file_type::not_found &&
            !confirmReplace(path))
            continue;
        if (!InternetShortcut{model.url, model.flags()}.write(path))
            platform_.dialogs.messageBox(fillIn(str(ids::FavoriteNotWritten), path),
                                         str(ids::AppTitle),
                                         MessageBox::Ok | MessageBox::IconError);
        markChanged(Change::Changed);
        return;
    }
}

void CFavorites::openAll(int folderIndex) {
    // An index with no folder path is ignored.
    if (const auto folder = menus_.folderPath(folderIndex)) windows_.openFolder(*folder);
}

void CFavorites::importFavorites() {
    IDialogs& dialogs = platform_.dialogs;
    const auto files = dialogs.openFiles(commandText(hooks.mainMenu(), cmd::ImportFavorites),
                                         fileFilters(str(ids::BookmarkFileFilter)), "", false);
    if (files.empty()) return;
    // Only the first chosen file is read.
    const std::string& file = files.front();
    std::error_code error;
    std::ifstream in(file, std::ios::binary);
    // A failed size query also rejects the file: file_size then returns the maximum value, which
    // exceeds the limit, and sets error.
    if (!in || fs::file_size(file, error) > kLargestBookmarkFile || error) {
        dialogs.messageBox(fillIn(str(ids::BookmarkFileUnreadable), file), str(ids::AppTitle),
                           MessageBox::Ok | MessageBox::IconError);
        return;
    }
    const std::string html{std::istreambuf_iterator<char>(in), {}};
    const BookmarkNode root = BookmarkFile::parse(html);
    // A file with no links or folders at the root level is reported and nothing is written.
    if (root.children.empty()) {
        dialogs.messageBox(fillIn(str(ids::NoBookmarksFound), file), str(ids::AppTitle),
                           MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    folder_.ensureExists();
    const auto chosen =
        dialogs.chooseFolder(str(ids::ImportFavoritesIntoFolder), folder_.favorites());
    if (!chosen) return;
    const std::string target = withTrailingSlash(*chosen);
    const auto relative = folder_.relative(target);
    // The chosen folder must resolve relative to the favorites folder without climbing out of it
    // through "../".
    if (!relative || relative->find("../") != std::string::npos) {
        messageBox(dialogs, ids::FolderOutsideFavorites, MessageBox::Ok | MessageBox::IconWarning);
        return;
    }
    const auto result = FavoritesTransfer::importTree(root, target, *relative, order_,
                                                      settings_.showHiddenFav != 0);
    markChanged(Change::Changed);
    std::string report = fillIn(str(ids::FavoritesImported), std::to_string(result.links),
                                std::to_string(result.folders));
    // The count report is still shown when some entries failed, with a warning line added.
    if (result.failed) report += "\n" + str(ids::SomeFavoritesNotWritten);
    dialogs.messageBox(
        report, str(ids::AppTitle),
        MessageBox::Ok | (result.failed ? MessageBox::IconWarning : MessageBox::IconInformation));
}

void CFavorites::exportFavorites() {
    IDialogs& dialogs = platform_.dialogs;
    const auto file = dialogs.saveFile(commandText(hooks.mainMenu(), cmd::ExportFavorites),
                                       fileFilters(str(ids::BookmarkFileFilter)), "bookmarks.html");
    if (!file) return;
    // The whole favorites tree is exported from its root, with "" as its relative path, in the
    // order order_ keeps.
    const BookmarkNode root = FavoritesTransfer::exportTree(folder_.favorites(), "", order_,
                                                            settings_.showHiddenFav != 0);
    const bool written = AtomicFile::write(*file, BookmarkFile::write(root));
    dialogs.messageBox(
        fillIn(str(written ? ids::FavoritesExported : ids::FavoritesNotExported), *file),
        str(ids::AppTitle),
        MessageBox::Ok | (written ? MessageBox::IconInformation : MessageBox::IconError));
}

void CFavorites::resetOrder() {
    std::string text = commandText(hooks.mainMenu(), cmd::ResetFavoritesOrder);
    // Only the caption before any "(" is used in the question, so a caption "Reset Order (All)"
    // asks about "Reset Order ".
    text = text.substr(0, text.find('('));
    if (platform_.dialogs.messageBox(str(ids::AskDoYouWantTo) + text + " ?", str(ids::AppTitle),
                                     MessageBox::YesNo | MessageBox::IconQuestion) !=
        MessageBox::IdYes)
        return;
    order_.resetAll();
    markChanged(Change::Changed);
}

// ---- one favourite file or folder

std::optional<std::string> CFavorites::renameEntry(const std::string& path,
                                                   const std::string& newName) {
    // Folder paths end with "/", file paths do not; the check compares the new name with what the
    // menu shows, without the suffix for files.
    const bool folder = !path.empty() && path.back() == '/';
    const std::string oldLeaf = leafOf(path);
    const std::string oldName = folder ? oldLeaf : favoriteDisplayName(oldLeaf);
    const std::string wanted = trimmed(newName, " ");
    // A blank or unchanged name ends without a message.
    if (wanted.empty() || wanted == oldName) return std::nullopt;
    const std::string name = safeFavoriteName(wanted);
    if (name.empty()) {
        messageBox(platform_.dialogs, ids::FavoriteNeedsName, MessageBox::Ok);
        return std::nullopt;
    }
    // A file keeps its old four-character suffix: renaming "/F/News.url" to "Daily" targets
    // "/F/Daily.url".
    const std::string suffix = folder ? "" : oldLeaf.substr(oldLeaf.size() - 4);
    const std::string target = parentOf(path) + name + suffix + (folder ? "/" : "");
    std::error_code error;
    // Never over another favourite: rename() would replace a file silently.
    const bool taken = fs::symlink_status(target, error).type() != fs::file_type::not_found &&
                       lowerAscii(target) != lowerAscii(path);
    if (!taken) fs::rename(path, target, error);
    if (taken || error) {
        platform_.dialogs.messageBox(fillIn(str(ids::FavoriteNotRenamed), oldName, name),
                                     str(ids::AppTitle), MessageBox::Ok | MessageBox::IconError);
        return std::nullopt;
    }
    // A folder keeps the order of what it holds.
    if (folder) {
        const auto from = folder_.relative(path);
        const auto to = folder_.relative(target);
        if (from && to) order_.moveFolder(*from, *to);
    }
    return target;
}

bool CFavorites::deleteEntry(const std::string& path) {
    const bool folder = !path.empty() && path.back() == '/';
    std::error_code error;
    if (folder) {
        if (platform_.dialogs.messageBox(
                fillIn(str(ids::DeleteFolderQuestion), leafOf(path)), str(ids::AppTitle),
                MessageBox::YesNo | MessageBox::IconQuestion) != MessageBox::IdYes)
            return false;
        // Never the favorites folder itself.
        const auto relative = folder_.relative(path);
        // An empty relative path is the favorites folder itself, and a path outside it has none;
        // both are refused after the question.
        if (!relative || relative->empty()) return false;
        fs::remove_all(path, error);
    } else {
        // A single file is removed without asking; callers such as runItemMenu ask first.
        fs::remove(path, error);
    }
    if (error) {
        platform_.dialogs.messageBox(fillIn(str(ids::FavoriteNotDeleted), leafOf(path)),
                                     str(ids::AppTitle), MessageBox::Ok | MessageBox::IconError);
        return false;
    }
    return true;
}

std::string CFavorites::editProperties(const std::string& path) {
    // A ".lnk" is only shown, never edited, and its path is returned unchanged.
    if (hasLnkSuffix(path)) {
        const auto target = ShortcutResolver::resolve(path);
        platform_.dialogs.messageBox(
            fillIn(str(ids::ShortcutTarget), favoriteDisplayName(leafOf(path)),
                   target ? target->target : std::string("about:blank")),
            str(ids::AppTitle), MessageBox::Ok | MessageBox::IconInformation);
        return path;
    }
    if (!hasUrlSuffix(path) || !dialogs.addUrlHere) return path;
    const InternetShortcut shortcut = InternetShortcut::read(path);
    const auto defaults = static_cast<std::uint32_t>(settings_.defaultProperty);
    // A file without flags opens with the defaults shown in the boxes.
    const std::uint32_t flags = shortcut.property == InternetShortcut::kNoFlags
                                    ? defaults
                                    : static_cast<std::uint32_t>(shortcut.property);
    AddUrlHereModel model = AddUrlHereModel::forPage("", shortcut.url, parentOf(path),
                                                     folder_.favorites(), flags, defaults);
    model.name = favoriteDisplayName(leafOf(path));
    // Set from the file rather than left to forPage, so a file whose flags equal the defaults
    // still keeps special control.
    model.specialControl = shortcut.property != InternetShortcut::kNoFlags;
    while (dialogs.addUrlHere(model)) {
        std::string target = model.targetPath();
        if (target.empty()) {
            messageBox(platform_.dialogs, ids::FavoriteNeedsName, MessageBox::Ok);
            continue;
        }
        // The file keeps its suffix's letter case when only the name changes.
        target = target.substr(0, target.size() - 4) + path.substr(path.size() - 4);
        std::error_code error;
        const bool renamed = target != path;
        if (renamed && fs::symlink_status(target, error).type() != fs::file_type::not_found &&
            !confirmReplace(target))
            continue;
        if (!InternetShortcut{model.url, model.flags()}.write(target)) {
            platform_.dialogs.messageBox(fillIn(str(ids::FavoriteNotWritten), target),
                                         str(ids::AppTitle),
                                         MessageBox::Ok | MessageBox::IconError);
            return path;
        }
        // The new file is written before the old one is removed, so a failed write leaves the
        // original in place.
        if (renamed) fs::remove(path, error);
        return target;
    }
    return path;
}

void CFavorites::openFolderPages(const std::string& folder) {
    windows_.openFolder(folder);
}

std::vector<MenuItem> CFavorites::itemMenu(int itemId) {
    const auto path = menus_.itemPath(itemId - cmd::FavoriteItemBase);
    // The previous context is cleared first so a stale name and address never outlive an unknown
    // item.
    context_.reset();
    if (!path) return {};
    context_ = NamedAddress{favoriteDisplayName(leafOf(*path)), addressOf(*path)};
    // The first entry carries the item's own id, so choosing it reaches the default case of
    // runItemMenu and opens the favourite.
    MenuItem open = MenuItem::command(itemId, str(ids::FavoriteOpen));
    open.bold = true;
    return {
        open,
        MenuItem::command(cmd::OpenFavoriteInNewWindow,
                          std::string(commandCaption(cmd::OpenFavoriteInNewWindow))),
        MenuItem::separator(),
        MenuItem::command(cmd::RenameFavorite, std::string(commandCaption(cmd::RenameFavorite))),
        MenuItem::command(cmd::DeleteFavorite, std::string(commandCaption(cmd::DeleteFavorite))),
        MenuItem::separator(),
        MenuItem::command(cmd::FavoriteProperty,
                          std::string(commandCaption(cmd::FavoriteProperty)))};
}

std::string CFavorites::itemStatusText(int itemId) const {
    const auto path = menus_.itemPath(itemId - cmd::FavoriteItemBase);
    if (!path) return "";
    // A ".url" shows its address, any other entry its file path.
    return hasUrlSuffix(*path) ? InternetShortcut::read(*path).url : *path;
}

void CFavorites::runItemMenu(int itemId, int command) {
    const auto path = menus_.itemPath(itemId - cmd::FavoriteItemBase);
    if (!path) return;
    const std::string name = favoriteDisplayName(leafOf(*path));
    switch (command) {
        case cmd::OpenFavoriteInNewWindow:
            openFavoriteText(*path, -1, FavoriteWindow::New);
            return;
        case cmd::RenameFavorite:
            if (const auto wanted =
                    platform_.dialogs.input(std::string(commandCaption(cmd::RenameFavorite)),
                                            str(ids::FavoriteNewName), name))
                if (renameEntry(*path, *wanted)) markChanged(Change::Changed);
            return;
        case cmd::DeleteFavorite:
            // A menu item goes with one click; it asks first, unlike the side panel.
            if (platform_.dialogs.messageBox(
                    fillIn(str(ids::DeleteFavoriteQuestion), name), str(ids::AppTitle),
                    MessageBox::YesNo | MessageBox::IconQuestion) == MessageBox::IdYes &&
                deleteEntry(*path))
                markChanged(Change::Changed);
            return;
        case cmd::FavoriteProperty:
            // A ".url" always queues a rebuild, even when the dialog was cancelled, since its
            // contents may have been rewritten in place.
            if (editProperties(*path) != *path || hasUrlSuffix(*path)) markChanged(Change::Changed);
            return;
        default:
            // Only the item's own id opens it; any other command is ignored.
            if (command == itemId) openItem(itemId - cmd::FavoriteItemBase);
            return;
    }
}

}  // namespace velvane
