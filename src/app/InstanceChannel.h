#pragma once
#include <optional>
#include <string>

#include "app/Utf8Text.h"

namespace velvane {

// The instance marker and the hand-off between a second start and the running instance: a lock file
// held with flock tells whether any instance runs, and a Unix-domain socket in a user-private
// folder carries the request. Only processes of the same user are listened to.
class InstanceChannel {
  public:
    // The longest argument handed over, as the hand-off block allowed.
    static constexpr std::size_t MaxArgumentBytes = 2559;

    // folder: a private runtime folder; created with mode 0700 when missing.
    explicit InstanceChannel(std::string folder);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // The default folder: $XDG_RUNTIME_DIR/velvane, else /tmp/velvane-<uid>.
    static std::string defaultFolder();

    // Marks this process as running; true when no other instance was running.
    bool acquire();

    // Second process: sends a request and waits for the reply; nullopt when no instance answers.
    std::optional<std::string> send(const std::string& request, int timeoutMs = 10000);

    // Running instance: listens for requests when no other instance does; returns the socket to
    // watch, or -1.
    int listen();
    // Accepts one request on the listening socket: the request text and the connection to reply on.
    struct Incoming {
        int connection = -1;
        std::string request;
    };
    std::optional<Incoming> accept();
    static void reply(Incoming& incoming, const std::string& text);

    // Requests. An open request carries the argument, cut to MaxArgumentBytes without splitting a
    // UTF-8 sequence.
    static std::string openRequest(const std::string& argument);
    static std::string forwardRequest();
    // Parses a request: kind "open" with its argument, or "forward".
    struct Request {
        enum class Kind { Open, Forward, Unknown } kind = Kind::Unknown;
        std::string argument;
    };
    static Request parse(const std::string& text);

  private:
    std::string folder_;
    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
};

}  // namespace velvane
