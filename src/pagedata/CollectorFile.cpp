/*
 * Keeps one collector page on disk between runs. load reads at most a page's worth of characters
 * and records where the file was not read any further. save rewrites the file atomically with CR
 * LF line ends, followed by those unread bytes, and skips the write when the text's hash matches
 * the last load or save. append and writeText are standalone helpers that work on any path.
 */
#include "pagedata/CollectorFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/settings/AtomicFile.h"
#include "pagedata/CollectorText.h"
#include "platform/Log.h"

namespace velvane {
namespace fs = std::filesystem;

namespace {

std::size_t hashOf(const std::string& text) {
    return std::hash<std::string>{}(text);
}

bool regularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

std::string CollectorFile::load(std::size_t maxCharacters) {
    // Each load starts with no unloaded part, so a file that now fits whole leaves nothing to add
    // back.
    unloadedFrom_ = std::string::npos;
    std::string text;
    std::error_code error;
    // Anything but a regular file (a folder, a pipe) would never end or never read.
    if (regularFile(path_)) {
        const auto size = fs::file_size(path_, error);
        std::ifstream in(path_, std::ios::binary);
        if (!error && in) {
            // A character takes at most four bytes, so this is all the page can show.
            const std::size_t wanted = std::min<std::uintmax_t>(size, maxCharacters * 4);
            std::string bytes(wanted, '\0');
            in.read(bytes.data(), static_cast<std::streamsize>(wanted));
            bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
            CollectorText::Decoded decoded = CollectorText::decode(bytes, maxCharacters);
            // This compares against the whole file size, so both the bytes the decoder did not
            // consume and the bytes never read stay on disk from this offset.
            if (decoded.consumedBytes < size) unloadedFrom_ = decoded.consumedBytes;
            text = std::move(decoded.text);
        }
    }
    // The hash of the loaded text, which is empty when loading failed, counts as already saved, so
    // saving it unchanged writes nothing.
    savedHash_ = hashOf(text);
    savedKnown_ = true;
    return text;
}

std::string CollectorFile::unloadedPart() const {
    if (!hasUnloadedPart()) return {};
    std::error_code error;
    const auto size = fs::file_size(path_, error);
    std::ifstream in(path_, std::ios::binary);
    // A file that has shrunk to the offset or below, or that cannot be opened, yields no bytes to
    // add.
    if (error || size <= unloadedFrom_ || !in.seekg(static_cast<std::streamoff>(unloadedFrom_)))
        return {};
    std::string rest(static_cast<std::size_t>(size - unloadedFrom_), '\0');
    in.read(rest.data(), static_cast<std::streamsize>(rest.size()));
    rest.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return rest;
}

bool CollectorFile::save(const std::string& text) {
    const std::size_t hash = hashOf(text);
    // The skip also needs the file to still be a regular file, so a deleted file is written again.
    if (savedKnown_ && hash == savedHash_ && regularFile(path_)) return true;
    std::string bytes = CollectorText::withCrLf(text);
    const std::size_t pageBytes = bytes.size();
    bytes += unloadedPart();
    if (!AtomicFile::write(path_, bytes)) return false;
    // The unloaded bytes now start right after the page's bytes; for example, a page written as
    // 100 bytes moves the offset to 100.
    if (hasUnloadedPart()) unloadedFrom_ = pageBytes;
    savedHash_ = hash;
    savedKnown_ = true;
    return true;
}

bool CollectorFile::append(const std::string& path, const std::string& bytes) {
    // These files hold browsing data: a new one is readable by its owner only.
    bool created = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    // Only a missing file is created, with O_EXCL so that a file made in the meantime is not taken
    // over.
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        created = fd >= 0;
    }
    if (fd < 0) return false;
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // An interrupted write is retried; a zero or failed write ends the loop with the bytes
        // only partly written.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // A full disk takes part of a line: the file goes back to its last whole line, and one this
    // call made goes away again.
    const bool whole = written == bytes.size();
    // Truncation needs the size taken before writing, so when fstat failed, the partial bytes stay
    // in the file.
    if (!whole && sized && ::ftruncate(fd, before.st_size) != 0)
        Log::warning("CollectorFile", "a cut line stays in " + path);
    const bool closed = ::close(fd) == 0;
    if (!whole && created) ::unlink(path.c_str());
    return closed && whole;
}

bool CollectorFile::writeText(const std::string& path, const std::string& text) {
    return AtomicFile::write(path, CollectorText::withCrLf(text));
}

}  // namespace velvane
