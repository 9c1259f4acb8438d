/*
 * Tests InstanceChannel, which marks the first instance in a per-display run folder and carries
 * requests from a newly started process to the running ones over a socket. The fixture gives each
 * test a temporary root and a run folder path below it. A running instance calls acquire and then
 * listen, and answers with accept and reply; a later process calls send with a timeout, and this
 * waits until some instance replies. Other tests cover handing a request on when an instance
 * closes without an answer, withdraw, request parsing and length limits, and how the folder is
 * named from the display.
 */
#include "app/InstanceChannel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <filesystem>
#include <future>
#include <memory>
#include <optional>

namespace velvane {
namespace {

class InstanceChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velvane-instance-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // Only the path is set; SetUp does not create the run folder.
        folder_ = root_ + "/run";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string root_;
    std::string folder_;
};

TEST_F(InstanceChannelTest, FirstInstanceIsKnownWhileAnyRuns) {
    auto first = std::make_unique<InstanceChannel>(folder_);
    // Only the first instance in the folder gets true.
    EXPECT_TRUE(first->acquire());
    auto second = std::make_unique<InstanceChannel>(folder_);
    EXPECT_FALSE(second->acquire());
    // The marker stays while the second one runs, even after the first has gone.
    first.reset();
    InstanceChannel third(folder_);
    // The first has gone, but the second still runs, so the third is not first.
    EXPECT_FALSE(third.acquire());
    second.reset();
    InstanceChannel fourth(folder_);
    EXPECT_FALSE(fourth.acquire());  // third still holds it
}

TEST_F(InstanceChannelTest, SecondProcessWithoutListenerEndsCleanly) {
    InstanceChannel first(folder_);
    first.acquire();
    InstanceChannel second(folder_);
    second.acquire();
    // Nothing listens, so send returns no reply within its 200 timeout.
    EXPECT_FALSE(second.send(InstanceChannel::forwardRequest(), 200).has_value());
}

// Accepts one request on the channel's socket within a few seconds, or nothing.
std::optional<InstanceChannel::Incoming> acceptOne(InstanceChannel& channel, int socket) {
    // Up to 50 polls of 100 ms each, about five seconds; accept is tried after every poll, whether
    // or not it reported input.
    std::optional<InstanceChannel::Incoming> incoming;
    for (int attempt = 0; attempt < 50 && !incoming; ++attempt) {
        pollfd p{socket, POLLIN, 0};
        ::poll(&p, 1, 100);
        incoming = channel.accept();
    }
    return incoming;
}

TEST_F(InstanceChannelTest, RequestReachesTheListenerAndIsAnswered) {
    InstanceChannel running(folder_);
    running.acquire();
    // listen returns the socket descriptor, negative on failure.
    const int socket = running.listen();
    ASSERT_GE(socket, 0);

    InstanceChannel second(folder_);
    // send waits for the answer, so it runs on another thread while this one accepts and replies.
    auto reply = std::async(std::launch::async, [&] {
        return second.send(InstanceChannel::openRequest("http://127.0.0.1:8080/x"), 5000);
    });
    auto incoming = acceptOne(running, socket);
    ASSERT_TRUE(incoming.has_value());
    const auto request = InstanceChannel::parse(incoming->request);
    EXPECT_EQ(request.kind, InstanceChannel::Request::Kind::Open);
    EXPECT_EQ(request.argument, "http://127.0.0.1:8080/x");
    InstanceChannel::reply(*incoming, "ok\n");
    // The sender receives the reply text unchanged.
    EXPECT_EQ(reply.get(), std::optional<std::string>("ok\n"));
}

TEST_F(InstanceChannelTest, AnyRunningInstanceTakesTheRequestWhenTheFirstHasGone) {
    auto first = std::make_unique<InstanceChannel>(folder_);
    first->acquire();
    ASSERT_GE(first->listen(), 0);
    InstanceChannel second(folder_);
    second.acquire();
    const int socket = second.listen();
    ASSERT_GE(socket, 0);
    // Once first is destroyed, second is the only listener left.
    first.reset();

    InstanceChannel third(folder_);
    // acquire fails because second still runs.
    EXPECT_FALSE(third.acquire());
    auto reply = std::async(std::launch::async,
                            [&] { return third.send(InstanceChannel::forwardRequest(), 5000); });
    auto incoming = acceptOne(second, socket);
    ASSERT_TRUE(incoming.has_value());
    InstanceChannel::reply(*incoming, "ok\n");
    EXPECT_EQ(reply.get(), std::optional<std::string>("ok\n"));
}

TEST_F(InstanceChannelTest, ALeavingInstancePassesTheRequestOn) {
    InstanceChannel leaving(folder_);
    leaving.acquire();
    const int leavingSocket = leaving.listen();
    InstanceChannel staying(folder_);
    staying.acquire();
    const int stayingSocket = staying.listen();
    ASSERT_GE(leavingSocket, 0);
    ASSERT_GE(stayingSocket, 0);

    InstanceChannel later(folder_);
    auto reply = std::async(std::launch::async,
                            [&] { return later.send(InstanceChannel::forwardRequest(), 5000); });
    // The longest running one is asked first; it closes without an answer.
    auto first = acceptOne(leaving, leavingSocket);
    ASSERT_TRUE(first.has_value());
    // An empty reply closes the exchange without an answer, and the sender moves on to the next
    // instance.
    InstanceChannel::reply(*first, "");
    auto second = acceptOne(staying, stayingSocket);
    ASSERT_TRUE(second.has_value());
    InstanceChannel::reply(*second, "ok\n");
    EXPECT_EQ(reply.get(), std::optional<std::string>("ok\n"));

    // Withdrawn, it is not asked at all.
    leaving.withdraw();
    auto again = std::async(std::launch::async,
                            [&] { return later.send(InstanceChannel::forwardRequest(), 5000); });
    auto direct = acceptOne(staying, stayingSocket);
    ASSERT_TRUE(direct.has_value());
    InstanceChannel::reply(*direct, "ok\n");
    EXPECT_EQ(again.get(), std::optional<std::string>("ok\n"));
}

TEST(InstanceFolderTest, KeyedByUserAndDisplay) {
    using Names = InstanceChannel::DisplayNames;
    struct Case {
        Names names;
        std::string key;
    };
    // Each row gives the Wayland name, the X11 name and the toolkit choice; for example ":0.1"
    // drops its screen part and ':' becomes '_', giving "x11-_0".
    const Case cases[] = {
        {{"", ":0", ""}, "x11-_0"},
        {{"", ":0.1", ""}, "x11-_0"},  // another screen of the same display
        {{"", "unix:0", ""}, "x11-_0"},
        {{"", ":1", ""}, "x11-_1"},
        {{"", "localhost:10.0", ""}, "x11-localhost_10"},
        {{"wayland-0", ":0", ""}, "wayland-wayland-0"},
        {{"wayland-0", ":0", "x11"}, "x11-_0"},  // the toolkit told to use X
        {{"/run/user/1000/wayland-1", "", ""}, "wayland-_run_user_1000_wayland-1"},
        {{"", "../../etc", ""}, "x11-.._.._etc"},
        {{"", "", ""}, "no-display"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstanceChannel::displayKey(c.names), c.key) << c.names.x11 << c.names.wayland;

    // Long names stay short enough for a socket path, and still differ.
    const std::string a = InstanceChannel::displayKey({std::string(200, 'a') + "1", "", ""});
    const std::string b = InstanceChannel::displayKey({std::string(200, 'a') + "2", "", ""});
    // The key stays within 60 characters, and names that differ only at their ends still give
    // different keys.
    EXPECT_LE(a.size(), 60u);
    EXPECT_NE(a, b);

    // With a runtime folder the path is <folder>/velvane/<key>; with none it falls back to
    // /tmp/velvane-<uid>/<key>.
    EXPECT_EQ(InstanceChannel::folderFor("/run/user/1000", 1000, "x11-_0"),
              "/run/user/1000/velvane/x11-_0");
    EXPECT_EQ(InstanceChannel::folderFor("", 1000, "x11-_1"), "/tmp/velvane-1000/x11-_1");
}

TEST_F(InstanceChannelTest, AStartOnAnotherDisplayFindsNoInstance) {
    const std::string display0 = InstanceChannel::folderFor(root_, 1, "x11-_0");
    const std::string display1 = InstanceChannel::folderFor(root_, 1, "x11-_1");
    InstanceChannel running(display0);
    EXPECT_TRUE(running.acquire());
    ASSERT_GE(running.listen(), 0);
    InstanceChannel other(display1);
    // The other display has its own folder, so this is its first instance and its send finds no
    // listener.
    EXPECT_TRUE(other.acquire());  // the first instance on its display
    EXPECT_FALSE(other.send(InstanceChannel::forwardRequest(), 200).has_value());
}

TEST(InstanceRequestTest, LongArgumentsAreCutWithoutSplittingACharacter) {
    const std::string ascii(5000, 'a');
    // Plain ASCII is cut at exactly MaxArgumentBytes.
    EXPECT_EQ(InstanceChannel::parse(InstanceChannel::openRequest(ascii)).argument.size(),
              InstanceChannel::MaxArgumentBytes);
    // Two-byte characters: 2559 is odd, so the last whole character ends at byte 2558.
    std::string accents;
    for (int i = 0; i < 2000; ++i) accents += "\xC3\xA9";
    const auto cut = InstanceChannel::parse(InstanceChannel::openRequest(accents)).argument;
    EXPECT_EQ(cut.size(), 2558u);
    // "forward\n" parses as Forward, while unrecognised text parses as Unknown.
    EXPECT_EQ(InstanceChannel::parse("forward\n").kind, InstanceChannel::Request::Kind::Forward);
    EXPECT_EQ(InstanceChannel::parse("garbage").kind, InstanceChannel::Request::Kind::Unknown);
    // The zero byte ends the argument, leaving "ab".
    EXPECT_EQ(InstanceChannel::parse(std::string("open\nab\0cd", 11)).argument, "ab");
}

}  // namespace
}  // namespace velvane
