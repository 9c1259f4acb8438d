/*
 * Places each download under a free name in the download folder, reserving it with an exclusively
 * created ".part" file, and moves that file to the final name when the engine reports the end.
 * begin, progress, finished and failed are the engine's reports for a download id; finished,
 * failed, cancel and open act only in the state they expect, so a report arriving after cancel
 * finds the item no longer Running and does nothing. list_ holds the items, and its onChanged
 * calls every listener added with whenChanged. The destructor removes the ".part" files of
 * downloads still running.
 */
#include "tools/CDownloads.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "app/language/Language.h"
#include "app/language/StringIds.h"
#include "app/settings/AppSettings.h"
#include "platform/Log.h"
#include "text/TextFunctions.h"
#include "tools/DownloadFileName.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"

namespace velvane {
namespace {

// symlink_status does not follow links, so a dangling link still counts as taken; an error other
// than not found yields file_type::none, which also counts as taken.
bool pathTaken(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

// An empty folder stays empty rather than becoming "/", so downloadFolder can tell that the
// desktop named none.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Keeps the trailing slash: "/home/u/a.zip" gives "/home/u/", and a name without a slash gives an
// empty string.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates the file only when it does not exist yet, so two downloads never share a name.
bool createExclusive(const std::string& path) {
    // With O_EXCL the check and the creation are one step, failing with EEXIST when the name
    // exists.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) return false;
    ::close(file);
    return true;
}

// Moves from to a free name based on path without replacing any file; the name used, or empty.
std::string moveWithoutReplacing(const std::string& from, const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string name = path.substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The first attempt uses the intended path when it is free; otherwise uniqueDownloadPath
        // picks another name, treating the ".part" source itself as not taken.
        const std::string target = attempt == 0 && !pathTaken(path)
                                       ? path
                                       : uniqueDownloadPath(folder, name, [&](const auto& p) {
                                             return pathTaken(p) && p != from;
                                         });
        // link fails with EEXIST instead of replacing, so a file that appeared after the check is
        // never overwritten; after success only the ".part" name is removed.
        if (::link(from.c_str(), target.c_str()) == 0) {
            ::unlink(from.c_str());
            return target;
        }
        // Another name is tried, up to 100 attempts, after which the result is empty.
        if (errno == EEXIST) continue;
        // A file system without hard links: the name was checked free just now.
        if (pathTaken(target)) continue;
        // rename would replace a target that appeared since the check; any error gives an empty
        // result, which finished turns into Failed.
        std::error_code error;
        std::filesystem::rename(from, target, error);
        return error ? std::string() : target;
    }
    return {};
}

}  // namespace

CDownloads::CDownloads(PlatformServices& platform, AppSettings& settings)
    : platform_(platform), settings_(settings) {
    // Indexing rather than iterating because push_back from a listener may reallocate the vector;
    // a listener added here also runs in this same pass.
    list_.onChanged = [this] {
        // A listener may add another one.
        for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
    };
}

CDownloads::~CDownloads() {
    // The program ends with downloads still running (the user agreed): no ".part" file is left.
    for (const DownloadItem& item : list_.items())
        if (item.state == DownloadState::Running) ::unlink(item.partPath().c_str());
}

void CDownloads::registerCommands(CommandTable& commands) {
    commands.registerCommand(
        cmd::Downloads, [this] { hooks.showWindow(); }, [this] { return bool(hooks.showWindow); });
}

// Seconds on the monotonic clock: 2,500,000 microseconds gives 2.5, unaffected by changes of the
// wall clock.
double CDownloads::now() const {
    return static_cast<double>(platform_.clock.monotonicMicros()) / 1e6;
}

// Order of choice: the setting, the desktop's folder, $HOME, then /tmp, each ending with "/".
std::string CDownloads::downloadFolder() const {
    if (!settings_.downloadFolder.empty()) return withSlash(settings_.downloadFolder);
    if (hooks.desktopFolder) {
        const std::string desktop = withSlash(hooks.desktopFolder());
        if (!desktop.empty()) return desktop;
    }
    const char* home = std::getenv("HOME");
    return withSlash(home ? home : "/tmp");
}

std::optional<int> CDownloads::begin(const std::string& url, const std::string& suggestedName) {
    std::string folder = downloadFolder();
    std::string name = safeDownloadName(suggestedName, url);
    if (settings_.askDownloadFolder) {
        const auto chosen = platform_.dialogs.saveFile(str(ids::DownloadSaveAs), {}, folder + name);
        if (!chosen || chosen->empty()) return std::nullopt;
        folder = folderOf(*chosen);
        // The user's choice is cleaned of unwanted characters as well; its folder replaces the
        // configured one.
        name = safeDownloadName(chosen->substr(folder.size()), url);
    }
    std::error_code error;
    // The error is ignored: a folder that cannot be made shows up as the file creation failing
    // below.
    std::filesystem::create_directories(folder, error);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The loop continues only while the failure is an existing ".part" file; any other errno
        // ends it at once with the status message.
        const std::string path = uniqueDownloadPath(folder, name, &pathTaken);
        if (createExclusive(path + ".part")) return list_.add(url, path, now());
        if (errno != EEXIST) break;
    }
    Log::warning("CDownloads", "cannot create a file in " + folder);
    platform_.frame.setStatusText(replaceAll(str(ids::DownloadFolderUnwritable), "%1", folder));
    return std::nullopt;
}

void CDownloads::progress(int id, std::int64_t received, std::int64_t total) {
    list_.progress(id, received, total, now());
}

void CDownloads::finished(int id) {
    const DownloadItem* item = list_.find(id);
    if (!item || item->state != DownloadState::Running) return;
    // The final name may have been taken while the download ran, so the move may pick a numbered
    // name.
    const std::string moved = moveWithoutReplacing(item->partPath(), item->path);
    if (moved.empty()) {
        Log::warning("CDownloads", "cannot rename " + item->partPath());
        list_.end(id, DownloadState::Failed);
        return;
    }
    // The path is set before the state so the listeners told of the end already see the final
    // name.
    list_.setPath(id, moved);
    list_.end(id, DownloadState::Finished);
}

void CDownloads::failed(int id, bool cancelledByUser) {
    const DownloadItem* item = list_.find(id);
    if (!item || item->state != DownloadState::Running) return;
    ::unlink(item->partPath().c_str());
    list_.end(id, cancelledByUser ? DownloadState::Cancelled : DownloadState::Failed);
}

void CDownloads::cancel(int id) {
    const DownloadItem* item = list_.find(id);
    if (!item || item->state != DownloadState::Running) return;
    // failed runs here whether or not the hook exists; the engine's later report then finds the
    // item no longer Running and is ignored.
    if (hooks.cancel) hooks.cancel(id);
    // The engine's report may come later or not at all: the file goes now.
    failed(id, true);
}

void CDownloads::retry(int id) {
    const DownloadItem* item = list_.find(id);
    if (!item || item->state == DownloadState::Running || !hooks.restart) return;
    // A copy, so the address does not depend on item staying valid while restart runs.
    const std::string url = item->url;
    hooks.restart(url);
}

bool CDownloads::open(int id) {
    const DownloadItem* item = list_.find(id);
    if (!item || item->state != DownloadState::Finished) return false;
    return platform_.shell.openWithDefault(item->path);
}

bool CDownloads::showInFolder(int id) {
    const DownloadItem* item = list_.find(id);
    if (!item) return false;
    // Allowed in any state; a path without a slash gives an empty folder string to the shell.
    return platform_.shell.openWithDefault(folderOf(item->path));
}

}  // namespace velvane
