#include "app/InstanceChannel.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <filesystem>
#include <future>

namespace velvane {
namespace {

class InstanceChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velvane-instance-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = root_ + "/run";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string root_;
    std::string folder_;
};

TEST_F(InstanceChannelTest, FirstInstanceIsKnownWhileAnyRuns) {
    auto first = std::make_unique<InstanceChannel>(folder_);
    EXPECT_TRUE(first->acquire());
    auto second = std::make_unique<InstanceChannel>(folder_);
    EXPECT_FALSE(second->acquire());
    // The marker stays while the second one runs, even after the first has gone.
    first.reset();
    InstanceChannel third(folder_);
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
    EXPECT_FALSE(second.send(InstanceChannel::forwardRequest(), 200).has_value());
}

TEST_F(InstanceChannelTest, RequestReachesTheListenerAndIsAnswered) {
    InstanceChannel running(folder_);
    running.acquire();
    const int socket = running.listen();
    ASSERT_GE(socket, 0);
    // A second running instance does not take the socket over from a live listener.
    InstanceChannel other(folder_);
    EXPECT_EQ(other.listen(), -1);

    InstanceChannel second(folder_);
    auto reply = std::async(std::launch::async, [&] {
        return second.send(InstanceChannel::openRequest("http://127.0.0.1:8080/x"), 5000);
    });
    // The other instance's probe came first and is skipped; wait for the real request.
    std::optional<InstanceChannel::Incoming> incoming;
    for (int attempt = 0; attempt < 50 && !incoming; ++attempt) {
        pollfd p{socket, POLLIN, 0};
        ::poll(&p, 1, 100);
        incoming = running.accept();
    }
    ASSERT_TRUE(incoming.has_value());
    const auto request = InstanceChannel::parse(incoming->request);
    EXPECT_EQ(request.kind, InstanceChannel::Request::Kind::Open);
    EXPECT_EQ(request.argument, "http://127.0.0.1:8080/x");
    InstanceChannel::reply(*incoming, "ok\n");
    EXPECT_EQ(reply.get(), std::optional<std::string>("ok\n"));
}

TEST(InstanceRequestTest, LongArgumentsAreCutWithoutSplittingACharacter) {
    const std::string ascii(5000, 'a');
    EXPECT_EQ(InstanceChannel::parse(InstanceChannel::openRequest(ascii)).argument.size(),
              InstanceChannel::MaxArgumentBytes);
    // Two-byte characters: 2559 is odd, so the last whole character ends at byte 2558.
    std::string accents;
    for (int i = 0; i < 2000; ++i) accents += "\xC3\xA9";
    const auto cut = InstanceChannel::parse(InstanceChannel::openRequest(accents)).argument;
    EXPECT_EQ(cut.size(), 2558u);
    EXPECT_EQ(InstanceChannel::parse("forward\n").kind, InstanceChannel::Request::Kind::Forward);
    EXPECT_EQ(InstanceChannel::parse("garbage").kind, InstanceChannel::Request::Kind::Unknown);
    EXPECT_EQ(InstanceChannel::parse(std::string("open\nab\0cd", 11)).argument, "ab");
}

}  // namespace
}  // namespace velvane
