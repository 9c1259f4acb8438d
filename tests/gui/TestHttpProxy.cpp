#include "TestHttpProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace velvane::gui {
namespace {

// send may write only part of the buffer, so it loops; MSG_NOSIGNAL makes a closed peer return an
// error instead of raising SIGPIPE in the test process.
bool sendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

int connectTo(const std::string& host, int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, host == "localhost" ? "127.0.0.1" : host.c_str(), &address.sin_addr) !=
            1 ||
        ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

}  // namespace

TestHttpProxy::TestHttpProxy() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpProxy::~TestHttpProxy() {
    // Set first so acceptLoop leaves at its next check once the listener is gone.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (acceptor_.joinable()) acceptor_.join();
    // The accept thread is joined first so no worker is added after the swap; the workers are
    // joined outside the lock because serve takes mutex_ to log.
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& worker : workers)
        if (worker.joinable()) worker.join();
}

std::vector<std::string> TestHttpProxy::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

bool TestHttpProxy::sawAddress(const std::string& address) const {
    for (const std::string& line : log())
        if (line.find(" " + address + " ") != std::string::npos) return true;
    return false;
}

void TestHttpProxy::acceptLoop() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // A 100 ms timeout so stopping_ is checked several times a second; a timeout or poll error
        // just loops.
        if (::poll(&waiting, 1, 100) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        // Locked because the destructor swaps workers_ out under the same mutex.
        workers_.emplace_back([this, client] { serve(client); });
    }
}

void TestHttpProxy::serve(int client) {
    // The head of the request.
    std::string head;
    char buffer[8192];
    // Reads until the blank line ending the head, 64 KiB, 5 s of silence or a closed peer; the
    // last read may also take body bytes.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) <= 0) break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t lineEnd = head.find("\r\n");
    const std::size_t headEnd = head.find("\r\n\r\n");
    // No complete head: the connection is closed without an answer or a log entry.
    if (lineEnd == std::string::npos || headEnd == std::string::npos) {
        ::close(client);
        return;
    }
    const std::string line = head.substr(0, lineEnd);
    {
        std::lock_guard lock(mutex_);
        log_.push_back(line);
    }
    // "METHOD http://host:port/path VERSION"
    const std::size_t space1 = line.find(' ');
    // The target lies between the first and the last space of the request line.
    const std::size_t space2 = line.rfind(' ');
    const std::string method = line.substr(0, space1);
    const std::string target = line.substr(space1 + 1, space2 - space1 - 1);
    const std::string prefix = "http://";
    int upstream = -1;
    std::string path = "/";
    if (target.rfind(prefix, 0) == 0) {
        const std::size_t slash = target.find('/', prefix.size());
        const std::string hostPort = target.substr(prefix.size(), slash - prefix.size());
        if (slash != std::string::npos) path = target.substr(slash);
        const std::size_t colon = hostPort.rfind(':');
        const std::string host = hostPort.substr(0, colon);
        const int port = colon == std::string::npos ? 80 : std::stoi(hostPort.substr(colon + 1));
        upstream = connectTo(host, port);
    }
    if (upstream < 0) {
        sendAll(client, "HTTP/1.0 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        ::close(client);
        return;
    }
    // The headers as they came, without the hop-by-hop ones; one request per connection.
    std::string request = method + " " + path + " HTTP/1.0\r\n";
    // Walks the header lines between the request line and the blank line, each ended by CRLF.
    std::size_t at = lineEnd + 2;
    while (at < headEnd) {
        const std::size_t end = head.find("\r\n", at);
        const std::string header = head.substr(at, end - at);
        at = end + 2;
        std::string name = header.substr(0, header.find(':'));
        // The name is lowercased only to compare it; the header goes on as it came.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "connection" || name == "proxy-connection" || name == "keep-alive") continue;
        request += header + "\r\n";
    }
    // With HTTP/1.0 and Connection: close the server ends its answer by closing, which ends the
    // relay loop below.
    request += "Connection: close\r\n\r\n";
    request += head.substr(headEnd + 4);  // any body bytes already read
    if (sendAll(upstream, request)) {
        while (true) {
            pollfd waiting{upstream, POLLIN, 0};
            // Relaying stops after 10 s of silence, when the server closes, or when the client can
            // no longer take data.
            if (::poll(&waiting, 1, 10000) <= 0) break;
            const ssize_t n = ::recv(upstream, buffer, sizeof buffer, 0);
            if (n <= 0 || !sendAll(client, std::string(buffer, static_cast<std::size_t>(n)))) break;
        }
    }
    ::close(upstream);
    ::close(client);
}

}  // namespace velvane::gui
