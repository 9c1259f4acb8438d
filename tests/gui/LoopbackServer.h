#pragma once
#include <libsoup/soup.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velvane::gui {

// A web server on 127.0.0.1 and a port of its own, serving the pages a test gives it. It runs on
// the thread's main context: the test must run the main loop (waitUntil) for it to answer.
class LoopbackServer {
  public:
    struct Page {
        std::string contentType = "text/html";
        std::string body;
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;  // extra response headers
        int delayMs = 0;  // the answer waits this long (for loads that must still be running)
        // Only the first half of the body goes out (with the whole length announced); the rest
        // waits for releaseHeld, so a transfer stays under way as long as a test needs.
        bool holdSecondHalf = false;
    };

    // One request as the server received it.
    struct Request {
        std::string method;
        std::string path;
        std::string query;
        std::string body;
        std::map<std::string, std::string> headers;  // names in lower case
    };

    LoopbackServer() : LoopbackServer("127.0.0.1") {}
    // On another loopback address ("127.0.0.2"), for a second site.
    explicit LoopbackServer(const std::string& host);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void serve(const std::string& path, const std::string& contentType, const std::string& body);
    void serve(const std::string& path, Page page);
    // A page titled title whose body is bodyHtml.
    void serveHtml(const std::string& path, const std::string& title, const std::string& bodyHtml);
    void redirect(const std::string& path, const std::string& location, int status = 302);

    int port() const { return port_; }
    // "http://<host>:<port>" followed by path.
    std::string url(const std::string& path) const;

    // Sends the rest of every answer held back so far; how many there were.
    int releaseHeld();

    const std::vector<Request>& requests() const { return requests_; }
    // The requests for this path, oldest first.
    std::vector<Request> requestsFor(const std::string& path) const;

    // A port on 127.0.0.1 where nothing listens (it was free a moment ago).
    static int closedPort();

  private:
    static void handle(SoupServer* server, SoupServerMessage* message, const char* path,
                       GHashTable* query, gpointer self);
    void respond(SoupServerMessage* message, const Page& page);
    static gboolean answerLater(gpointer data);

    struct DelayedAnswer {
        LoopbackServer* server;
        SoupServerMessage* message;
        Page page;
        guint source;
    };

    SoupServer* server_ = nullptr;
    std::string host_;
    int port_ = 0;
    std::map<std::string, Page> pages_;
    std::vector<Request> requests_;
    std::set<DelayedAnswer*> delayed_;
    // Answers sent in part: the message (a reference held) and the rest of its body.
    std::vector<std::pair<SoupServerMessage*, std::string>> held_;
};

}  // namespace velvane::gui
