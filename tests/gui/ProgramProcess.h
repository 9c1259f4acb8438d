#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ProgramFolder.h"

namespace velvane::gui {

// Where a run starts: its working folder and display (empty: the test's own).
struct Launch {
    std::string workingFolder;
    std::string display;
};

// One run of the real program, as a user starts it, with its own program folder and runtime
// folder. Killed with the object if still running.
class ProgramProcess {
  public:
    ProgramProcess(const ProgramFolder& folder, const std::vector<std::string>& args,
                   const Launch& launch = {});
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool running();
    bool waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(15));
    void terminate();
    // Ends the process at once, as a crash would, and waits for it.
    void kill();
    // The exit code once ended, -1 before.
    int exitCode();

  private:
    pid_t pid_ = -1;
    std::optional<int> exitStatus_;
};

}  // namespace velvane::gui
