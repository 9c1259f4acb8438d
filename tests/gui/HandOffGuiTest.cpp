// Two real processes: a second start hands its argument to the running instance.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"

namespace velvane::gui {
namespace {

// One run of the real program with its own program folder and runtime folder.
class ProgramProcess {
  public:
    ProgramProcess(const ProgramFolder& folder, const std::vector<std::string>& args) {
        std::vector<std::string> argv{std::string(VELVANE_BINARY_DIR) + "/velvane"};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("VELVANE_PROGRAM_FOLDER", folder.path().c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", folder.runtimeFolder().c_str(), 1);
            std::vector<char*> raw;
            for (auto& arg : argv) raw.push_back(arg.data());
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
    }
    ~ProgramProcess() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool running() {
        if (exitStatus_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exitStatus_ = status;
            return false;
        }
        return true;
    }
    bool waitForExit(std::chrono::milliseconds timeout = 15s) {
        return waitUntil([&] { return !running(); }, timeout);
    }
    void terminate() { ::kill(pid_, SIGTERM); }

  private:
    pid_t pid_ = -1;
    std::optional<int> exitStatus_;
};

class HandOffGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* path : {"/first", "/second", "/shortcut"})
            server_.serveHtml(path, std::string("Page ") + path, "<p>page</p>");
    }
    bool requested(const std::string& path) { return !server_.requestsFor(path).empty(); }

    ProgramFolder folder_;
    LoopbackServer server_;
};

TEST_F(HandOffGuiTest, SecondStartOpensItsArgumentInTheFirst) {
    ProgramProcess first(folder_, {server_.url("/first")});
    ASSERT_TRUE(waitUntil([&] { return requested("/first"); }, 20s)) << "first page never asked";

    ProgramProcess second(folder_, {server_.url("/second")});
    EXPECT_TRUE(second.waitForExit()) << "the second start should end after handing off";
    EXPECT_TRUE(waitUntil([&] { return requested("/second"); })) << "hand-off not opened";

    // A shortcut file opens the address it holds, not the file.
    const std::string shortcut = folder_.writeFile(
        "page.url", "[InternetShortcut]\r\nURL=" + server_.url("/shortcut") + "\r\n");
    ProgramProcess third(folder_, {shortcut});
    EXPECT_TRUE(third.waitForExit());
    EXPECT_TRUE(waitUntil([&] { return requested("/shortcut"); })) << "shortcut not opened";

    EXPECT_TRUE(first.running());
    first.terminate();
    ASSERT_TRUE(first.waitForExit());
    EXPECT_EQ(folder_.setting("Running"), 0);
}

TEST_F(HandOffGuiTest, ForbidMultBringsTheFirstForwardAndEnds) {
    folder_.setSetting("ForbidMult", 1);
    ProgramProcess first(folder_, {server_.url("/first")});
    ASSERT_TRUE(waitUntil([&] { return requested("/first"); }, 20s));
    // Wait for the first instance's start-up to finish so its socket listens.
    ASSERT_TRUE(waitUntil([&] { return folder_.setting("Running") == 1; }));

    ProgramProcess second(folder_, {});
    EXPECT_TRUE(second.waitForExit()) << "with ForbidMult the second start must end";
    EXPECT_TRUE(first.running());
    first.terminate();
    EXPECT_TRUE(first.waitForExit());
}

TEST_F(HandOffGuiTest, WithoutForbidMultASecondInstanceRuns) {
    ProgramProcess first(folder_, {});
    ASSERT_TRUE(waitUntil([&] { return folder_.setting("Running") == 1; }, 20s));
    ProgramProcess second(folder_, {});
    runMainLoopFor(1500ms);
    EXPECT_TRUE(second.running()) << "a second independent instance should keep running";
    second.terminate();
    first.terminate();
    EXPECT_TRUE(second.waitForExit());
    EXPECT_TRUE(first.waitForExit());
}

}  // namespace
}  // namespace velvane::gui
