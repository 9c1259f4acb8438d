#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/language/Utf8Text.h"

namespace velvane {

// The instance marker and the hand-off between a second start and the running instances: a lock
// file held with flock tells whether any instance runs, and every running instance listens on a
// Unix-domain socket of its own in the same user-private folder, so a start can hand its request
// to any live instance however the others ended. Only processes of the same user are listened to.
// The folder is keyed by user and display: a start on another display never reaches a window
// the user cannot see.
class InstanceChannel {
  public:
    // The longest argument handed over, as the hand-off block allowed.
    static constexpr std::size_t MaxArgumentBytes = 2559;

    // folder: a private runtime folder; created with mode 0700 (with its parent) when missing.
    explicit InstanceChannel(std::string folder);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // The display names the toolkit will connect to, from the environment.
    struct DisplayNames {
        std::string wayland;  // WAYLAND_DISPLAY
        std::string x11;      // DISPLAY
        std::string backend;  // GDK_BACKEND: "x11" picks the X display even under Wayland
    };
    static DisplayNames displayNamesFromEnvironment();
    // A file-name-safe key for the display: "x11-_0" for ":0", "wayland-wayland-0", ...; the
    // screen number of an X display is left out (":0.1" is the same display as ":0").
    static std::string displayKey(const DisplayNames& names);
    // runtimeFolder/velvane/<key> when a runtime folder is given, else /tmp/velvane-<uid>/<key>.
    static std::string folderFor(const std::string& runtimeFolder, unsigned uid,
                                 const std::string& displayKey);
    // The folder for this user and display: from $XDG_RUNTIME_DIR and the display variables.
    static std::string defaultFolder();

    // Marks this process as running; true when no other instance was running.
    bool acquire();

    // Second process: sends a request to the running instances, the longest running first, until
    // one answers; nullopt when none does.
    std::optional<std::string> send(const std::string& request, int timeoutMs = 10000);

    // Running instance: listens for requests; returns the socket to watch, or -1.
    int listen();
    // Leaving: later starts no longer find this instance (the socket stays open until the end,
    // so requests already on their way are answered, with an empty reply, and tried elsewhere).
    void withdraw();
    // Accepts one request on the listening socket: the request text and the connection to reply on.
    struct Incoming {
        int connection = -1;
        std::string request;
    };
    std::optional<Incoming> accept();
    // Sends the reply and closes the connection; an empty text closes it without an answer, and
    // the sender tries another instance.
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
    // The sockets of live instances, the longest listening first; sockets of ended processes are
    // removed on the way.
    std::vector<std::string> liveSockets() const;

    std::string folder_;
    std::string socketPath_;
    int lockFd_ = -1;
    int listenFd_ = -1;
};

}  // namespace velvane
