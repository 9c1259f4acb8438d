/*
 * Lets instances of the program on one display find each other through Unix stream sockets in a
 * per-user, per-display folder that must be private. acquire takes a file lock there to tell the
 * first instance from later ones. Each instance that listens binds its own socket, named by its
 * pid and a counter. send tries the live sockets oldest first: it writes a request, closes its
 * write side and reads the answer. accept takes only same-user peers and reads their whole
 * request; reply answers and closes.
 */
#include "app/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

namespace velvane {
namespace {

// readAll never returns more than this, both for requests and for answers.
constexpr std::size_t MaxRequestBytes = 4096;
// A request is "open\n" followed by the argument, or exactly "forward\n".
const char* const OpenPrefix = "open\n";
const char* const ForwardText = "forward\n";
const char* const SocketPrefix = "listen-";
const char* const SocketSuffix = ".sock";
// Longest key fileNameSafe returns. A longer name keeps 23 bytes, then '-' and 16 hex digits, 40
// bytes in all.
constexpr std::size_t MaxKeyBytes = 40;

// lstat does not follow links, so a symlink in the folder's place fails S_ISDIR. Any group or
// other permission bit (077) rejects the folder.
bool ownPrivateFolder(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    // Someone else's folder (or a link planted in /tmp) must not receive our socket.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Only the parent one level up is made here. If a higher folder is missing, mkdir fails and the
// stat check below returns false.
bool makePrivateFolder(const std::string& folder) {
    const std::string parent = std::filesystem::path(folder).parent_path().string();
    // The per-display folder sits in a folder of ours, made here on the first start. Whoever
    // may rename entries of the parent could swap our folder: it must be ours (or the
    // system's) and closed to others, unless only owners may rename there (sticky, as /tmp).
    if (!parent.empty()) {
        ::mkdir(parent.c_str(), 0700);
        struct stat st {};
        if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        // Example: a root-owned parent with mode 1777 passes (writable by others, but sticky). A
        // parent of ours with mode 0775 fails, since the group may write and there is no sticky
        // bit.
        if (st.st_uid != ::getuid() && st.st_uid != 0) return false;
        if ((st.st_mode & 022) != 0 && (st.st_mode & S_ISVTX) == 0) return false;
    }
    // An existing folder is accepted here and then vetted by ownPrivateFolder, so a folder of
    // another owner or with open permissions is refused.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return ownPrivateFolder(folder);
}

// Keeps letters, digits, ".", "_" and "-"; a long name keeps its start and gets a hash of the
// whole, so two long names still differ.
std::string fileNameSafe(const std::string& text) {
    // Every other byte, including each byte of a multibyte character, becomes '_'. Example: ":0"
    // becomes "_0". The hash is taken over the original text, not the replaced one.
    std::string safe;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        safe += plain ? c : '_';
    }
    if (safe.size() <= MaxKeyBytes) return safe;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(text));
    return safe.substr(0, MaxKeyBytes - 17) + "-" + hash;
}

// ":0.1" and "unix:0" name the display of ":0".
std::string x11DisplayWithoutScreen(std::string display) {
    // Erasing four characters keeps the colon. Examples: "unix:0.1" → ":0.1" → ":0", and
    // "host.example:1.0" → "host.example:1"; only a dot after the last colon is cut.
    if (display.rfind("unix:", 0) == 0) display.erase(0, 4);
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return display;
    const std::size_t dot = display.find('.', colon);
    if (dot != std::string::npos) display.erase(dot);
    return display;
}

// "listen-<pid>-<n>.sock": the process that listens on it.
std::optional<pid_t> socketOwner(const std::string& name) {
    // Example: "listen-4242-3.sock" gives 4242. "listen-x.sock", "instance.lock" and a pid of 0
    // give nothing.
    const std::string prefix = SocketPrefix;
    const std::string suffix = SocketSuffix;
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string middle = name.substr(prefix.size());
    char* end = nullptr;
    const long pid = std::strtol(middle.c_str(), &end, 10);
    if (pid <= 0 || end == middle.c_str() || *end != '-') return std::nullopt;
    return static_cast<pid_t>(pid);
}

// A path that does not fit sun_path with its terminating NUL is refused, not cut, so both connect
// and listen then fail for it.
bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// MSG_NOSIGNAL makes a closed peer an error return instead of SIGPIPE. EINTR retries; a zero or
// failed send returns false.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the peer shuts its side down, the limit is reached or the time is up.
std::string readAll(int fd, int timeoutMs) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[1024];
    while (text.size() < MaxRequestBytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (text.size() > MaxRequestBytes) text.resize(MaxRequestBytes);
    return text;
}

// Blocking connect; returns -1 when the path is too long, no socket can be made or nothing listens
// there.
int connectTo(const std::string& path) {
    sockaddr_un address{};
    if (!fillAddress(path, address)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// The trailing '/' is dropped so the path has single separators. Example: the folder
// "/run/user/1000/velvane/wayland-0", pid 4242 and the second channel give
// ".../listen-4242-2.sock".
InstanceChannel::InstanceChannel(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() == '/') folder_.pop_back();
    // Several channels may live in one process (tests), so the name counts them too.
    static std::atomic<int> channels{0};
    socketPath_ = folder_ + "/" + SocketPrefix + std::to_string(::getpid()) + "-" +
                  std::to_string(++channels) + SocketSuffix;
}

// Only a channel that listened removes its socket file. Closing lockFd_ releases this instance's
// shared hold on the lock.
InstanceChannel::~InstanceChannel() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) ::close(lockFd_);
}

InstanceChannel::DisplayNames InstanceChannel::displayNamesFromEnvironment() {
    auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return DisplayNames{variable("WAYLAND_DISPLAY"), variable("DISPLAY"), variable("GDK_BACKEND")};
}

// Wayland wins unless GDK_BACKEND starts with "x11"; then DISPLAY is used. Example:
// WAYLAND_DISPLAY "wayland-0" gives "wayland-wayland-0". GDK_BACKEND=x11 with DISPLAY ":0.1" gives
// "x11-_0". With neither set, the key is "no-display".
std::string InstanceChannel::displayKey(const DisplayNames& names) {
    const bool x11Chosen = names.backend.rfind("x11", 0) == 0;
    if (!names.wayland.empty() && !x11Chosen) return "wayland-" + fileNameSafe(names.wayland);
    if (!names.x11.empty()) return "x11-" + fileNameSafe(x11DisplayWithoutScreen(names.x11));
    return "no-display";
}

std::string InstanceChannel::folderFor(const std::string& runtimeFolder, unsigned uid,
                                       const std::string& displayKey) {
    // Without a runtime folder, the per-uid folder under /tmp is used; makePrivateFolder checks
    // its owner and mode before use.
    if (!runtimeFolder.empty()) return runtimeFolder + "/velvane/" + displayKey;
    return "/tmp/velvane-" + std::to_string(uid) + "/" + displayKey;
}

std::string InstanceChannel::defaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return folderFor(runtime ? runtime : "", ::getuid(), displayKey(displayNamesFromEnvironment()));
}

bool InstanceChannel::acquire() {
    if (!makePrivateFolder(folder_)) return true;  // no marker possible: behave as the only one
    const std::string lockPath = folder_ + "/instance.lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) return true;
    // Exclusive succeeds only when no instance holds the marker; then every instance keeps a shared
    // hold so that the marker exists while any of them runs.
    const bool first = ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (::flock(lockFd_, LOCK_SH | LOCK_NB) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return first;
}

// kill with signal 0 only checks that the pid exists: ESRCH removes the stale file, while success
// or EPERM keeps it. Non-socket entries are skipped.
std::vector<std::string> InstanceChannel::liveSockets() const {
    struct Found {
        std::string path;
        timespec since{};
    };
    std::vector<Found> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        const auto owner = socketOwner(name);
        if (!owner) continue;
        const std::string path = entry.path().string();
        if (::kill(*owner, 0) != 0 && errno == ESRCH) {
            ::unlink(path.c_str());  // left behind by an instance that crashed
            continue;
        }
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        found.push_back({path, st.st_mtim});
    }
    // Sorted by modification time, oldest first, with the path as tie-break, so the order is the
    // same on every call.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.since.tv_sec != b.since.tv_sec) return a.since.tv_sec < b.since.tv_sec;
        if (a.since.tv_nsec != b.since.tv_nsec) return a.since.tv_nsec < b.since.tv_nsec;
        return a.path < b.path;
    });
    std::vector<std::string> paths;
    for (const Found& each : found) paths.push_back(each.path);
    return paths;
}

// Nothing is sent unless the folder still passes ownPrivateFolder, and the channel's own socket is
// skipped. Shutting the write side after the request is how the listener's readAll sees the end.
// An empty answer moves on to the next socket.
std::optional<std::string> InstanceChannel::send(const std::string& request, int timeoutMs) {
    if (!ownPrivateFolder(folder_)) return std::nullopt;
    for (const std::string& path : liveSockets()) {
        if (path == socketPath_) continue;
        const int fd = connectTo(path);
        if (fd < 0) continue;
        std::string answer;
        if (writeAll(fd, request)) {
            ::shutdown(fd, SHUT_WR);
            answer = readAll(fd, timeoutMs);
        }
        ::close(fd);
        // An instance that is leaving closes without a word: the next one is asked.
        if (!answer.empty()) return answer;
    }
    return std::nullopt;
}

// Repeated calls return the same descriptor. SOCK_NONBLOCK makes accept return at once when nobody
// waits. chmod narrows the socket file to 0600 inside the 0700 folder.
int InstanceChannel::listen() {
    if (listenFd_ >= 0) return listenFd_;
    if (!makePrivateFolder(folder_)) return -1;
    sockaddr_un address{};
    if (!fillAddress(socketPath_, address)) return -1;
    ::unlink(socketPath_.c_str());  // an ended process with the same number left it
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    ::chmod(socketPath_.c_str(), 0600);
    listenFd_ = fd;
    return listenFd_;
}

// Removes only the name. listenFd_ stays open, so connections already queued can still be
// accepted, while new senders no longer find this socket.
void InstanceChannel::withdraw() {
    if (listenFd_ >= 0) ::unlink(socketPath_.c_str());
}

// Loops until a request arrives or accept4 fails, which on the non-blocking socket includes an
// empty queue. Peers whose SO_PEERCRED uid differs are closed unread. Each read waits up to 2000
// ms, and the connection stays open in Incoming for reply.
std::optional<InstanceChannel::Incoming> InstanceChannel::accept() {
    if (listenFd_ < 0) return std::nullopt;
    // A connection that leaves without a word is skipped.
    while (true) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return std::nullopt;
        ucred peer{};
        socklen_t length = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
            peer.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        Incoming incoming;
        incoming.connection = fd;
        incoming.request = readAll(fd, 2000);
        if (!incoming.request.empty()) return incoming;
        ::close(fd);
    }
}

// Closes even when text is empty, so the sender's readAll ends with an empty answer and it asks
// the next instance. Setting -1 makes a second reply a no-op.
void InstanceChannel::reply(Incoming& incoming, const std::string& text) {
    if (incoming.connection < 0) return;
    if (!text.empty()) writeAll(incoming.connection, text);
    ::close(incoming.connection);
    incoming.connection = -1;
}

// The argument is cut with cutUtf8 before the prefix is added. Example: "example.org" becomes
// "open\nexample.org".
std::string InstanceChannel::openRequest(const std::string& argument) {
    return OpenPrefix + cutUtf8(argument, MaxArgumentBytes);
}

std::string InstanceChannel::forwardRequest() {
    return ForwardText;
}

// Anything from a NUL onward is dropped and the cut is applied again, so an argument from any
// sender stays within MaxArgumentBytes. "forward\n" must match exactly. Any other text leaves kind
// as a default-built Request has it.
InstanceChannel::Request InstanceChannel::parse(const std::string& text) {
    Request request;
    const std::string openPrefix = OpenPrefix;
    if (text.compare(0, openPrefix.size(), openPrefix) == 0) {
        request.kind = Request::Kind::Open;
        std::string argument = text.substr(openPrefix.size());
        argument = argument.substr(0, argument.find('\0'));
        request.argument = cutUtf8(argument, MaxArgumentBytes);
    } else if (text == ForwardText) {
        request.kind = Request::Kind::Forward;
    }
    return request;
}

}  // namespace velvane
