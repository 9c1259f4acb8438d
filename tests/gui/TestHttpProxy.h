#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velvane::gui {

// A small HTTP forward proxy on 127.0.0.1 for the proxy tests: each request's line is logged,
// sent on to its server as HTTP/1.0 and the answer passed back, one connection per request.
// It runs on threads of its own, so the test's main loop (and its loopback server) stays free.
class TestHttpProxy {
  public:
    TestHttpProxy();
    ~TestHttpProxy();
    TestHttpProxy(const TestHttpProxy&) = delete;
    TestHttpProxy& operator=(const TestHttpProxy&) = delete;

    int port() const { return port_; }
    // The request lines seen so far ("GET http://127.0.0.1:1234/a HTTP/1.1").
    std::vector<std::string> log() const;
    bool sawAddress(const std::string& address) const;

  private:
    void acceptLoop();
    void serve(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
    std::vector<std::thread> workers_;
};

}  // namespace velvane::gui
