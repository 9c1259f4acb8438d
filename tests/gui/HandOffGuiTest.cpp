// Two real processes: a second start hands its argument to the running instance.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "GuiTestSupport.h"
#include "LoopbackServer.h"
#include "ProgramFolder.h"
#include "ProgramProcess.h"

namespace velvane::gui {
namespace {

class HandOffGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* path : {"/first", "/second", "/shortcut"})
            server_.serveHtml(path, std::string("Page ") + path, "<p>page</p>");
    }
    bool requested(const std::string& path) { return !server_.requestsFor(path).empty(); }
    // The hand-off sockets of the running instances on the test's display.
    std::size_t listeningInstances() const {
        std::size_t count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 folder_.runtimeFolder() + "/velvane", error))
            if (entry.is_socket(error) && entry.path().extension() == ".sock") ++count;
        return count;
    }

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

// The system takes no single argument over 128 KiB: a megabyte of arguments comes as several.
std::vector<std::string> megabyteOfArguments(const std::string& first) {
    std::vector<std::string> args{first + std::string(120'000, 'a')};
    while (args.size() < 9) args.push_back(std::string(120'000, '\xFF'));
    return args;
}

TEST_F(HandOffGuiTest, HugeAndInvalidArgumentsOpenWithoutHarm) {
    // A first start on a megabyte of words and bad bytes: no page to show, but it runs.
    ProgramProcess first(folder_, megabyteOfArguments("\xFF\xFE\xC0 "));
    ASSERT_TRUE(waitUntil([&] { return listeningInstances() == 1; }, 20s));

    // Later starts hand such arguments over, cut to what a request holds.
    const std::vector<std::vector<std::string>> handedOver = {
        megabyteOfArguments(server_.url("/second") + "?"),
        {server_.url("/second") + "?\xFF\xFE\xC0\x01\x7F"},
        {std::string("\xFF\xFE\xC0") + std::string(100'000, '\x01')},
    };
    for (const auto& args : handedOver) {
        ProgramProcess second(folder_, args);
        EXPECT_TRUE(second.waitForExit()) << "the start should end after handing off";
        EXPECT_EQ(second.exitCode(), 0);
    }
    EXPECT_TRUE(waitUntil([&] { return server_.requestsFor("/second").size() >= 2; }));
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
    // It runs on: it listens for hand-offs of its own.
    EXPECT_TRUE(waitUntil([&] { return listeningInstances() == 2 || !second.running(); }, 20s));
    EXPECT_TRUE(second.running()) << "a second independent instance should keep running";
    EXPECT_EQ(listeningInstances(), 2u);
    second.terminate();
    first.terminate();
    EXPECT_TRUE(second.waitForExit());
    EXPECT_TRUE(first.waitForExit());
}

TEST_F(HandOffGuiTest, AnAddressFindsALaterInstanceWhenTheFirstHasEnded) {
    folder_.setSetting("ForbidMult", 0);
    ProgramProcess first(folder_, {});
    ASSERT_TRUE(waitUntil([&] { return listeningInstances() == 1; }, 20s));
    ProgramProcess second(folder_, {});
    ASSERT_TRUE(waitUntil([&] { return listeningInstances() == 2; }, 20s));
    first.terminate();
    ASSERT_TRUE(first.waitForExit());

    ProgramProcess third(folder_, {server_.url("/first")});
    EXPECT_TRUE(waitUntil([&] { return requested("/first"); }, 20s)) << "the address was lost";
    EXPECT_TRUE(third.waitForExit()) << "the second instance should have taken it";
    EXPECT_TRUE(second.running());
    second.terminate();
    EXPECT_TRUE(second.waitForExit());
}

TEST_F(HandOffGuiTest, RelativePathsOpenFromTheStartingFolder) {
    ProgramProcess first(folder_, {server_.url("/first")});
    ASSERT_TRUE(waitUntil([&] { return requested("/first"); }, 20s));
    ASSERT_TRUE(waitUntil([&] { return listeningInstances() == 1; }));

    // A local page the running instance can only find by its full path; it shows an image from
    // the test's server, so the server sees it open.
    const std::string workFolder = folder_.path() + "work";
    std::filesystem::create_directories(workFolder + "/sub");
    std::ofstream(workFolder + "/page.html")
        << "<html><body><img src=\"" << server_.url("/from-page.gif") << "\"></body></html>";
    std::ofstream(workFolder + "/short.url")
        << "[InternetShortcut]\r\nURL=" << server_.url("/second") << "\r\n";

    ProgramProcess page(folder_, {"page.html"}, Launch{workFolder, ""});
    EXPECT_TRUE(page.waitForExit());
    EXPECT_TRUE(waitUntil([&] { return requested("/from-page.gif"); })) << "page.html not opened";
    ProgramProcess shortcut(folder_, {"../short.url"}, Launch{workFolder + "/sub", ""});
    EXPECT_TRUE(shortcut.waitForExit());
    EXPECT_TRUE(waitUntil([&] { return requested("/second"); })) << "../short.url not opened";
    first.terminate();
    EXPECT_TRUE(first.waitForExit());
}

TEST_F(HandOffGuiTest, HelpVersionAndUnknownSwitchesNeedNoDisplay) {
    struct Case {
        std::string argument;
        int exitCode;
    };
    for (const Case& c : {Case{"--help", 0}, Case{"--version", 0}, Case{"--xyz", 2}}) {
        ProgramProcess run(folder_, {c.argument}, Launch{"", "no-such-display:77"});
        EXPECT_TRUE(run.waitForExit()) << c.argument;
        EXPECT_EQ(run.exitCode(), c.exitCode) << c.argument;
    }
}

// A second X server for the test, ended with it.
class SecondDisplay {
  public:
    SecondDisplay() {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // Xvfb writes its display number and then a newline once it accepts connections; the
        // two writes may arrive apart, and the pipe stays open until both are in.
        std::string number;
        char c = 0;
        while (number.size() < 16) {
            const ssize_t n = ::read(pipeFds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        ::close(pipeFds[0]);
        if (c == '\n' && !number.empty()) name_ = ":" + number;
    }
    ~SecondDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

TEST_F(HandOffGuiTest, AStartOnAnotherDisplayRunsThere) {
    SecondDisplay other;
    ASSERT_FALSE(other.name().empty()) << "no second X server";
    ProgramProcess first(folder_, {server_.url("/first")});
    ASSERT_TRUE(waitUntil([&] { return requested("/first"); }, 20s));
    ASSERT_TRUE(waitUntil([&] { return listeningInstances() == 1; }));

    ProgramProcess elsewhere(folder_, {server_.url("/second")}, Launch{"", other.name()});
    EXPECT_TRUE(waitUntil([&] { return requested("/second"); }, 20s));
    // It opened the page on its own display instead of handing it to the first.
    EXPECT_TRUE(waitUntil([&] { return listeningInstances() == 2; }));
    EXPECT_TRUE(elsewhere.running())
        << "ended with " << elsewhere.exitCode() << " on " << other.name();
    elsewhere.terminate();
    first.terminate();
    EXPECT_TRUE(elsewhere.waitForExit());
    EXPECT_TRUE(first.waitForExit());
}

}  // namespace
}  // namespace velvane::gui
