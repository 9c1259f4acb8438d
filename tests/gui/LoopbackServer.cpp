/*
 * Serves the pages a test registers from a libsoup server on a loopback address, on the thread's
 * main context. Every request is recorded in requests_ before its path is looked up in pages_. An
 * unknown path gets a 404. A page with a delay is paused and answered later by a timeout kept in
 * delayed_. A page that holds back half its body is kept in held_ until releaseHeld. The
 * destructor drops whatever is still pending in either set.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace velvane::gui {

namespace {

std::string lowered(std::string text) {
    // Each byte is cast to unsigned char before tolower, since passing a negative char value to
    // tolower is undefined.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

LoopbackServer::LoopbackServer(const std::string& host) : host_(host) {
    GInetAddress* loopback = g_inet_address_new_from_string(host.c_str());
    // A host that does not parse or is not a loopback address is refused before any server exists;
    // the parsed address is unreferenced on that path too.
    if (!loopback || !g_inet_address_get_is_loopback(loopback)) {
        if (loopback) g_object_unref(loopback);
        throw std::runtime_error("not a loopback address: " + host);
    }
    server_ = soup_server_new(nullptr, nullptr);
    GError* error = nullptr;
    // Port 0 lets the system choose a free port; the port actually bound is read back from the
    // server's URIs below, and port_ stays 0 if there are none.
    GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
    gboolean listening = soup_server_listen(server_, address, SoupServerListenOptions(0), &error);
    g_object_unref(address);
    g_object_unref(loopback);
    if (!listening) {
        std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        g_object_unref(server_);
        throw std::runtime_error("loopback server cannot listen: " + why);
    }
    GSList* uris = soup_server_get_uris(server_);
    if (uris) port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    // A null path registers the handler for every request, with this object as the user data; the
    // page lookup happens in handle.
    soup_server_add_handler(server_, nullptr, &LoopbackServer::handle, this, nullptr);
}

LoopbackServer::~LoopbackServer() {
    // Pending timeouts are removed first, so answerLater cannot run with a destroyed server; their
    // message references and the answers themselves are then freed.
    for (DelayedAnswer* answer : delayed_) {
        g_source_remove(answer->source);
        g_object_unref(answer->message);
        delete answer;
    }
    for (auto& [message, rest] : held_) g_object_unref(message);
    soup_server_disconnect(server_);
    g_object_unref(server_);
}

void LoopbackServer::serve(const std::string& path, const std::string& contentType,
                           const std::string& body) {
    Page page;
    page.contentType = contentType;
    page.body = body;
    // Serving the same path again replaces its page.
    pages_[path] = std::move(page);
}

void LoopbackServer::serve(const std::string& path, Page page) {
    pages_[path] = std::move(page);
}

void LoopbackServer::serveHtml(const std::string& path, const std::string& title,
                               const std::string& bodyHtml) {
    serve(path, "text/html; charset=utf-8",
          "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
              "</title></head><body>" + bodyHtml + "</body></html>");
}

void LoopbackServer::redirect(const std::string& path, const std::string& location, int status) {
    // The page keeps the default content type and an empty body; only the status and the Location
    // header matter.
    Page page;
    page.status = status;
    page.headers.emplace_back("Location", location);
    pages_[path] = std::move(page);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://" + host_ + ":" + std::to_string(port_) + path;
}

std::vector<LoopbackServer::Request> LoopbackServer::requestsFor(const std::string& path) const {
    std::vector<Request> found;
    for (const auto& request : requests_) {
        if (request.path == path) found.push_back(request);
    }
    return found;
}

// For each held answer the rest of the body is appended and the body completed, then the message
// is unpaused and the reference taken in respond is dropped. With two held answers this returns 2
// and leaves held_ empty.
int LoopbackServer::releaseHeld() {
    const int count = static_cast<int>(held_.size());
    for (auto& [message, rest] : held_) {
        SoupMessageBody* body = soup_server_message_get_response_body(message);
        soup_message_body_append(body, SOUP_MEMORY_COPY, rest.data(), rest.size());
        soup_message_body_complete(body);
        soup_server_message_unpause(message);
        g_object_unref(message);
    }
    held_.clear();
    return count;
}

int LoopbackServer::closedPort() {
    // Binding port 0 makes the kernel pick a free port, which getsockname reports; closing the
    // socket leaves that port with nothing listening. Port 9 is the fallback when either step
    // fails.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 9;  // discard: nothing listens there on a test machine
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 9;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

void LoopbackServer::handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                            gpointer self) {
    auto* server = static_cast<LoopbackServer*>(self);
    Request request;
    request.method = soup_server_message_get_method(message);
    request.path = path ? path : "";
    if (GUri* uri = soup_server_message_get_uri(message); uri && g_uri_get_query(uri))
        request.query = g_uri_get_query(uri);
    if (SoupMessageBody* body = soup_server_message_get_request_body(message)) {
        GBytes* bytes = soup_message_body_flatten(body);
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        if (data) request.body.assign(data, size);
        g_bytes_unref(bytes);
    }
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, soup_server_message_get_request_headers(message));
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&iter, &name, &value))
        request.headers[lowered(name)] = value;
    // The request is recorded before the lookup, so requestsFor also sees requests that got a 404
    // or a delayed answer.
    server->requests_.push_back(request);

    auto found = server->pages_.find(request.path);
    if (found == server->pages_.end()) {
        soup_server_message_set_status(message, 404, nullptr);
        // 9 is the length of "not found".
        soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_COPY, "not found", 9);
        return;
    }
    const Page& page = found->second;
    if (page.delayMs <= 0) {
        server->respond(message, page);
        return;
    }
    // Pausing keeps libsoup from sending a response when the handler returns, and the extra
    // reference keeps the message alive until the timeout. The page is copied into the answer, so
    // serving the path again does not change an answer already waiting.
    soup_server_message_pause(message);
    auto* answer =
        new DelayedAnswer{server, static_cast<SoupServerMessage*>(g_object_ref(message)), page, 0};
    answer->source =
        g_timeout_add(static_cast<guint>(page.delayMs), &LoopbackServer::answerLater, answer);
    server->delayed_.insert(answer);
}

gboolean LoopbackServer::answerLater(gpointer data) {
    auto* answer = static_cast<DelayedAnswer*>(data);
    answer->server->respond(answer->message, answer->page);
    soup_server_message_unpause(answer->message);
    g_object_unref(answer->message);
    // Leaving delayed_ here keeps the destructor from removing a timeout that has already run;
    // returning G_SOURCE_REMOVE makes the timeout fire once.
    answer->server->delayed_.erase(answer);
    delete answer;
    return G_SOURCE_REMOVE;
}

void LoopbackServer::respond(SoupServerMessage* message, const Page& page) {
    soup_server_message_set_status(message, static_cast<guint>(page.status), nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    for (const auto& [name, value] : page.headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (page.holdSecondHalf) {
        // A 4097-byte body sends 2048 bytes now and holds 2049. Content-Length announces the whole
        // size, so the client keeps waiting for the rest.
        const std::size_t half = page.body.size() / 2;
        soup_message_headers_replace(headers, "Content-Type", page.contentType.c_str());
        soup_message_headers_set_content_length(headers, static_cast<goffset>(page.body.size()));
        soup_message_body_append(soup_server_message_get_response_body(message), SOUP_MEMORY_COPY,
                                 page.body.data(), half);
        held_.emplace_back(static_cast<SoupServerMessage*>(g_object_ref(message)),
                           page.body.substr(half));
        return;
    }
    soup_server_message_set_response(message, page.contentType.c_str(), SOUP_MEMORY_COPY,
                                     page.body.data(), page.body.size());
}

}  // namespace velvane::gui
