#include "app/settings/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace velvane {
namespace {

std::string resolvedTarget(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::mutex noSpaceMutex;
AtomicFile::NoSpaceFailures noSpace;

// Called with errno of the step that failed.
void noteFailure(const std::string& path, int error) {
    if (error != ENOSPC && error != EDQUOT) return;
    std::lock_guard lock(noSpaceMutex);
    ++noSpace.count;
    noSpace.lastPath = path;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename itself already happened
    ::close(fd);
}

}  // namespace

bool AtomicFile::write(const std::string& path, std::string_view bytes) {
    const std::string target = resolvedTarget(path);
    // A folder, a device or a pipe in a file's place (or at the end of its link) is not ours to
    // replace: renaming over a link's target "/dev/zero" would remove the device.
    struct stat current {};
    if (::stat(target.c_str(), &current) == 0 && !S_ISREG(current.st_mode)) return false;
    const std::string folder = folderOf(target);
    std::string tempName = folder + "/." + fileNameOf(target) + ".XXXXXX";
    std::vector<char> pattern(tempName.begin(), tempName.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        noteFailure(target, errno);
        return false;
    }
    tempName.assign(pattern.data());

    // The first step that fails decides, by its errno, why the write failed.
    int error = 0;
    auto step = [&error](bool done) {
        if (!done && error == 0) error = errno != 0 ? errno : EIO;
        return done;
    };
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) step(::fchmod(fd, existing.st_mode & 07777) == 0);
    if (error == 0 && step(writeAll(fd, bytes))) step(::fsync(fd) == 0);
    step(::close(fd) == 0);
    if (error == 0) step(::rename(tempName.c_str(), target.c_str()) == 0);
    if (error != 0) {
        noteFailure(target, error);
        ::unlink(tempName.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

AtomicFile::NoSpaceFailures AtomicFile::noSpaceFailures() {
    std::lock_guard lock(noSpaceMutex);
    return noSpace;
}

}  // namespace velvane
