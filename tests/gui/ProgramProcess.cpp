/*
 * Runs the built velvane binary in a child process with the folder's program and runtime folders
 * in its environment, and tracks it by pid. running reaps the child without blocking and caches
 * the wait status, so later calls, exitCode and the destructor agree once it has ended. kill and
 * the destructor send SIGKILL and then wait, so the child is reaped.
 */
#include "ProgramProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GuiTestSupport.h"

namespace velvane::gui {

ProgramProcess::ProgramProcess(const ProgramFolder& folder, const std::vector<std::string>& args,
                               const Launch& launch) {
    // argv[0] is the binary's full path, followed by the caller's arguments; it is built before
    // fork so the child can use it as it is.
    std::vector<std::string> argv{std::string(VELVANE_BINARY_DIR) + "/velvane"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = ::fork();
    // Child side: only the environment, the folder change and the exec happen here.
    if (pid_ == 0) {
        ::setenv("VELVANE_PROGRAM_FOLDER", folder.path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", folder.runtimeFolder().c_str(), 1);
        // A given X display replaces the test's own, and unsetting WAYLAND_DISPLAY keeps GTK from
        // choosing Wayland instead.
        if (!launch.display.empty()) {
            ::setenv("DISPLAY", launch.display.c_str(), 1);
            ::unsetenv("WAYLAND_DISPLAY");
        }
        // Exit codes 126 for a failed chdir and 127 for a failed execv let exitCode tell the two
        // apart.
        if (!launch.workingFolder.empty() && ::chdir(launch.workingFolder.c_str()) != 0)
            ::_exit(126);
        std::vector<char*> raw;
        // raw points into argv's strings, which live until execv replaces the process; execv needs
        // the closing nullptr.
        for (auto& arg : argv) raw.push_back(arg.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
}

ProgramProcess::~ProgramProcess() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ProgramProcess::running() {
    if (exitStatus_) return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs; only its own pid means the child has
    // ended.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exitStatus_ = status;
        return false;
    }
    return true;
}

bool ProgramProcess::waitForExit(std::chrono::milliseconds timeout) {
    return waitUntil([&] { return !running(); }, timeout);
}

void ProgramProcess::terminate() {
    ::kill(pid_, SIGTERM);
}

void ProgramProcess::kill() {
    if (!running()) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    if (::waitpid(pid_, &status, 0) == pid_) exitStatus_ = status;
}

int ProgramProcess::exitCode() {
    running();
    // The result is also -1 when the process ended by a signal, as after kill, since WIFEXITED is
    // false then.
    return exitStatus_ && WIFEXITED(*exitStatus_) ? WEXITSTATUS(*exitStatus_) : -1;
}

}  // namespace velvane::gui
