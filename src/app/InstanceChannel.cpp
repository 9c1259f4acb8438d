#include "app/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace velvane {
namespace {

constexpr std::size_t MaxRequestBytes = 4096;
const char* const OpenPrefix = "open\n";
const char* const ForwardText = "forward\n";

bool makePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return false;
    // Someone else's folder (or a link planted in /tmp) must not receive our socket.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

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

InstanceChannel::InstanceChannel(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() == '/') folder_.pop_back();
    socketPath_ = folder_ + "/instance.sock";
}

InstanceChannel::~InstanceChannel() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
    }
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string InstanceChannel::defaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/velvane";
    return "/tmp/velvane-" + std::to_string(::getuid());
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

std::optional<std::string> InstanceChannel::send(const std::string& request, int timeoutMs) {
    const int fd = connectTo(socketPath_);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> answer;
    if (writeAll(fd, request)) {
        ::shutdown(fd, SHUT_WR);
        answer = readAll(fd, timeoutMs);
    }
    ::close(fd);
    return answer;
}

int InstanceChannel::listen() {
    if (listenFd_ >= 0) return listenFd_;
    if (!makePrivateFolder(folder_)) return -1;
    // A live listener already answers for the running instances.
    if (const int probe = connectTo(socketPath_); probe >= 0) {
        ::close(probe);
        return -1;
    }
    sockaddr_un address{};
    if (!fillAddress(socketPath_, address)) return -1;
    ::unlink(socketPath_.c_str());  // left behind by an instance that crashed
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

std::optional<InstanceChannel::Incoming> InstanceChannel::accept() {
    if (listenFd_ < 0) return std::nullopt;
    // Probes of other instances connect and leave without a word: skip them.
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

void InstanceChannel::reply(Incoming& incoming, const std::string& text) {
    if (incoming.connection < 0) return;
    writeAll(incoming.connection, text);
    ::close(incoming.connection);
    incoming.connection = -1;
}

std::string InstanceChannel::openRequest(const std::string& argument) {
    return OpenPrefix + cutUtf8(argument, MaxArgumentBytes);
}

std::string InstanceChannel::forwardRequest() {
    return ForwardText;
}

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
