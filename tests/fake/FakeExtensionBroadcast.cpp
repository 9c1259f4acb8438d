/*
 * Keeps every broadcast message in send order and answers queries over that log. startProcess
 * plays the role of a newly started web process: it runs the registered start hook first, then
 * reduces the log to the newest payload per name.
 */
#include "fake/FakeExtensionBroadcast.h"

#include <algorithm>

namespace velvane {

std::optional<std::string> FakeExtensionBroadcast::last(const std::string& name) const {
    // Scans from the end so the newest message of that name wins.
    for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
        if (it->name == name) return it->payload;
    return std::nullopt;
}

std::size_t FakeExtensionBroadcast::count(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(
        messages_.begin(), messages_.end(), [&](const Message& m) { return m.name == name; }));
}

std::map<std::string, std::string> FakeExtensionBroadcast::startProcess() {
    // Runs first so that messages broadcast by the hook are included in what the new process gets.
    if (processStartHook_) processStartHook_();
    std::map<std::string, std::string> latest;
    // Later messages overwrite earlier ones of the same name in the map.
    for (const Message& message : messages_) latest[message.name] = message.payload;
    return latest;
}

}  // namespace velvane
