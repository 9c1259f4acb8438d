#include "gtk/ToolProcesses.h"

#include <glib.h>
#include <signal.h>

namespace velvane {

ToolProcesses::~ToolProcesses() {
    // The processes go on; GLib no longer reports their end to us.
    for (const auto& [pid, watch] : running_) g_source_remove(watch);
}

int ToolProcesses::start(const std::vector<std::string>& argv, const std::string& folder) {
    if (argv.empty() || argv.front().empty()) return 0;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    GPid pid = 0;
    GError* error = nullptr;
    // Not reaped by GLib until the watch below has seen it end, so the id cannot name another
    // process while it is in our list.
    const gboolean ok =
        g_spawn_async(folder.empty() ? nullptr : folder.c_str(), args.data(), nullptr,
                      GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                      nullptr, &pid, &error);
    if (error) g_error_free(error);
    if (!ok) return 0;
    running_[pid] =
        g_child_watch_add(pid, reinterpret_cast<GChildWatchFunc>(&ToolProcesses::onEnded), this);
    return pid;
}

void ToolProcesses::onEnded(int pid, int, void* self) {
    auto* processes = static_cast<ToolProcesses*>(self);
    processes->running_.erase(pid);
    g_spawn_close_pid(pid);
}

bool ToolProcesses::askToClose(int pid) {
    if (!running_.count(pid)) return false;
    return ::kill(pid, SIGTERM) == 0;
}

}  // namespace velvane
