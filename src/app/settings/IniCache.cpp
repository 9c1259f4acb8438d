/*
 * Caches parsed IniDocuments per normalised path and reuses one while the file's stat stamp
 * (device, inode, size, modification and change times) is unchanged. It holds at most 64 entries
 * and drops the least recently used one when full. load hands out shared read-only documents.
 * update serialises writers of a path with a per-path mutex, edits a copy, writes it through
 * AtomicFile and caches the written document. mutex_ guards the entry map, the use counter and the
 * write-lock map, while file reading and parsing happen outside it.
 */
#include "app/settings/IniCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "app/settings/AtomicFile.h"

namespace velvane {
namespace {

// Enough for every data file the program keeps open at once; the least recently used goes.
constexpr std::size_t kMaxCachedFiles = 64;

// Missing, non-regular or unreadable files all yield this one shared empty document, so callers
// never get a null pointer.
std::shared_ptr<const IniDocument> emptyDocument() {
    static const auto empty = std::make_shared<const IniDocument>();
    return empty;
}

bool readWhole(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// Filled from a stat record; a template so it can fill the cache's private stamp type.
template <class Stamp>
void fillStamp(Stamp& stamp, const struct stat& info) {
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    // For example, 5 s and 200 ns give 5000000200.
    stamp.modifiedNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    stamp.changedNs = info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec;
}

}  // namespace

IniCache& IniCache::instance() {
    static IniCache cache;
    return cache;
}

std::string IniCache::keyOf(const std::string& path) {
    // The normalisation is purely textual ("a/./b" and "a/x/../b" become "a/b"), so two symbolic
    // links to one file get separate entries.
    return std::filesystem::path(path).lexically_normal().string();
}

bool IniCache::stampOf(const std::string& path, Stamp& stamp) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    fillStamp(stamp, info);
    return true;
}

std::shared_ptr<const IniDocument> IniCache::load(const std::string& path) {
    return loadKeyed(keyOf(path));
}

std::shared_ptr<const IniDocument> IniCache::loadKeyed(const std::string& key) {
    Stamp current;
    if (!stampOf(key, current)) {
        std::lock_guard lock(mutex_);
        // A vanished file also drops its cached entry.
        entries_.erase(key);
        return emptyDocument();
    }
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(key);
        if (found != entries_.end() && found->second.stamp == current) {
            found->second.lastUse = ++useCounter_;
            return found->second.document;
        }
    }

    // Parse outside the lock. The stamp is taken from the open file itself, so a file replaced
    // meanwhile is either seen whole under its own stamp or parsed again next time.
    const int fd = ::open(key.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return emptyDocument();
    struct stat info {};
    std::string bytes;
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readWhole(fd, bytes);
    ::close(fd);
    if (!ok) return emptyDocument();
    Stamp stamp;
    fillStamp(stamp, info);
    auto document = std::make_shared<const IniDocument>(IniDocument::parse(bytes));
    remember(key, stamp, document);
    return document;
}

void IniCache::remember(const std::string& key, const Stamp& stamp,
                        std::shared_ptr<const IniDocument> document) {
    std::lock_guard lock(mutex_);
    // Replacing an existing key never evicts; the scan for the oldest is linear over at most 64
    // entries.
    if (entries_.size() >= kMaxCachedFiles && !entries_.count(key)) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        entries_.erase(oldest);
    }
    entries_[key] = Entry{stamp, std::move(document), ++useCounter_};
}

std::shared_ptr<std::mutex> IniCache::writeLockFor(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Entries in this map are never removed, and the shared pointer keeps the mutex alive while
    // update holds it.
    auto& slot = writeLocks_[key];
    if (!slot) slot = std::make_shared<std::mutex>();
    return slot;
}

bool IniCache::update(const std::string& path, const std::function<void(IniDocument&)>& change) {
    const std::string key = keyOf(path);
    const std::shared_ptr<std::mutex> writeLock = writeLockFor(key);
    std::lock_guard serialised(*writeLock);

    // change works on a copy, so readers holding the shared cached document never see a half-made
    // edit.
    IniDocument document = *loadKeyed(key);
    change(document);
    // An edit that changed nothing writes nothing and counts as success.
    if (!document.modified()) return true;
    if (!AtomicFile::write(key, document.serialize())) return false;

    // Keep what was just written, so the next read needs no parse.
    document.markSaved();
    Stamp stamp;
    if (stampOf(key, stamp)) {
        remember(key, stamp, std::make_shared<const IniDocument>(std::move(document)));
    } else {
        std::lock_guard lock(mutex_);
        entries_.erase(key);
    }
    return true;
}

void IniCache::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace velvane
