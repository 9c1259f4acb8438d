#pragma once
#include <map>
#include <string>
#include <vector>

namespace velvane {

// Programs the browser starts and keeps track of (the external tools' auto start): only a
// process started here and still running is ever asked to close.
class ToolProcesses {
  public:
    ToolProcesses() = default;
    ~ToolProcesses();
    ToolProcesses(const ToolProcesses&) = delete;
    ToolProcesses& operator=(const ToolProcesses&) = delete;

    // Starts argv (looked up on the search path) in folder; the process id, or 0.
    int start(const std::vector<std::string>& argv, const std::string& folder);
    // Sends SIGTERM to a process started here that has not ended; false for any other id.
    bool askToClose(int pid);

  private:
    static void onEnded(int pid, int status, void* self);

    // Each running process with the watch that reports its end.
    std::map<int, unsigned> running_;
};

}  // namespace velvane
