// Checks of the safety rules that hold across the program: the instance socket answers only its
// own user, and no program start goes through a shell.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>

#include "app/InstanceChannel.h"

namespace velvane {
namespace {

class InstanceSocketSecurityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velvane-secure-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = root_ + "/run";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The listening socket's file in the folder.
    std::string socketFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.is_socket()) return entry.path().string();
        return {};
    }
    static mode_t modeOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode;
    }

    std::string root_;
    std::string folder_;
};

TEST_F(InstanceSocketSecurityTest, SocketIsClosedToOthersInAFolderClosedToOthers) {
    InstanceChannel running(folder_);
    running.acquire();
    ASSERT_GE(running.listen(), 0);
    const std::string socket = socketFile();
    ASSERT_FALSE(socket.empty());
    EXPECT_EQ(modeOf(folder_) & 0777, 0700u);
    EXPECT_TRUE(S_ISSOCK(modeOf(socket)));
    EXPECT_EQ(modeOf(socket) & 077, 0u) << std::oct << modeOf(socket);

    // A folder others may enter is not used: another user could have planted it.
    InstanceChannel leaving(root_ + "/open");
    std::filesystem::create_directories(root_ + "/open");
    ::chmod((root_ + "/open").c_str(), 0755);
    EXPECT_LT(leaving.listen(), 0);
}

TEST_F(InstanceSocketSecurityTest, APeerOfAnotherUserIsRefused) {
    if (::getuid() != 0)
        GTEST_SKIP() << "a peer under another user id needs a test run as root to change its uid";
    InstanceChannel running(folder_);
    running.acquire();
    const int listening = running.listen();
    ASSERT_GE(listening, 0);
    const std::string socket = socketFile();
    // Opened up after the fact, so that only the peer check stands between the other user and
    // the program.
    for (const std::string& path : {root_, folder_, socket}) ::chmod(path.c_str(), 0777);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
        const std::string request = InstanceChannel::openRequest("file:///etc/shadow");
        const bool sent =
            ::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size());
        ::shutdown(fd, SHUT_WR);
        ::_exit(sent ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the other user's peer could not connect";

    pollfd pending{listening, POLLIN, 0};
    ASSERT_EQ(::poll(&pending, 1, 5000), 1);
    EXPECT_FALSE(running.accept().has_value());

    // The program's own user still gets through, once the folder is private again.
    ::chmod(root_.c_str(), 0700);
    ::chmod(folder_.c_str(), 0700);
    InstanceChannel second(folder_);
    auto reply = std::async(std::launch::async, [&] {
        return second.send(InstanceChannel::openRequest("http://127.0.0.1/"), 5000);
    });
    std::optional<InstanceChannel::Incoming> incoming;
    for (int attempt = 0; attempt < 50 && !incoming; ++attempt) {
        ::poll(&pending, 1, 100);
        incoming = running.accept();
    }
    ASSERT_TRUE(incoming.has_value());
    EXPECT_EQ(InstanceChannel::parse(incoming->request).argument, "http://127.0.0.1/");
    InstanceChannel::reply(*incoming, "ok\n");
    EXPECT_EQ(reply.get(), std::optional<std::string>("ok\n"));
}

// Every program start takes an argument vector: a shell would read the words of an address or a
// file name as its own syntax.
TEST(NoShellTest, NoSourceStartsAProgramThroughAShell) {
    const std::regex shellCall(
        R"((^|[^A-Za-z0-9_])(system|popen)\s*\(|g_spawn_command_line|\bsh -c\b|"(/bin/)?sh"\s*,\s*"-c")");
    std::vector<std::string> found;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(VELVANE_SOURCE_DIR) + "/src")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::regex_search(line, shellCall))
                found.push_back(entry.path().string() + ":" + std::to_string(number) + ": " + line);
    }
    std::ostringstream list;
    for (const std::string& place : found) list << place << "\n";
    EXPECT_TRUE(found.empty()) << list.str();
}

}  // namespace
}  // namespace velvane
