/*
 * Tests ProcSystemFigures, which reads network traffic and memory figures from text laid out like
 * the kernel's network-device table and memory information. The two parsers can be called on a
 * string directly, or the object can read the files it is given at construction. Unusable text or
 * a missing file gives an empty optional.
 */
#include "platform/ProcSystemFigures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace velvane {
namespace {

// Two header lines, then one line per interface; wlan0 has no space after its colon and holds the
// largest 64-bit received count.
constexpr const char* kNetDev =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
    "drop fifo colls carrier compressed\n"
    "    lo: 9000000     100    0    0    0     0          0         0  9000000     100    0 "
    "   0    0     0       0          0\n"
    "  eth0: 1048576    2000    0    0    0     0          0         0   524288    1000    0 "
    "   0    0     0       0          0\n"
    "wlan0:18446744073709551615 5 0 0 0 0 0 0 7 1 0 0 0 0 0 0\n";

TEST(ProcSystemFiguresTest, TrafficSumsEveryInterfaceButLoopback) {
    const auto traffic = ProcSystemFigures::parseNetDev(kNetDev);
    ASSERT_TRUE(traffic.has_value());
    // Counters wrap around as the kernel's own 64-bit counters do.
    EXPECT_EQ(traffic->bytesReceived, 1048576ULL + 18446744073709551615ULL);
    // The bytes sent are the ninth number on each line: 524,288 from eth0 and 7 from wlan0.
    EXPECT_EQ(traffic->bytesSent, 524288ULL + 7);
}

TEST(ProcSystemFiguresTest, TrafficEdgeCases) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::uint64_t> received;
    };
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"headers only", "Inter-|   Receive |  Transmit\n face |bytes packets|bytes packets\n",
         std::nullopt},
        {"loopback only", "lo: 5 1 0 0 0 0 0 0 5 1 0 0 0 0 0 0\n", 0},
        {"CR LF and a garbled line",
         "eth0: 10 1 0 0 0 0 0 0 20 1 0 0 0 0 0 0\r\n"
         "eth1: x 1 0 0 0 0 0 0 20 1 0 0 0 0 0 0\r\n"
         "eth2: 5 1 0\r\n"
         "eth3: 1 1 0 0 0 0 0 0 2 1 0 0 0 0 0 0",
         11},
        {"binary garbage", "\x01\x02:\xff\xfe\n::::\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto traffic = ProcSystemFigures::parseNetDev(c.text);
        ASSERT_EQ(traffic.has_value(), c.received.has_value()) << c.name;
        if (traffic) {
            EXPECT_EQ(traffic->bytesReceived, *c.received) << c.name;
        }
    }
}

TEST(ProcSystemFiguresTest, MemoryFigures) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<MemoryStatus> expected;
    };
    const Case cases[] = {
        {"available memory",
         "MemTotal:        8000000 kB\nMemFree:          100000 kB\n"
         "MemAvailable:    2000000 kB\nBuffers:          300000 kB\nCached:          1000000 kB\n",
         MemoryStatus{75, 8000000ULL * 1024, 2000000ULL * 1024}},
        {"older kernel without MemAvailable",
         "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 200 kB\nSwapCached: 9 kB\n",
         MemoryStatus{65, 1000ULL * 1024, 350ULL * 1024}},
        {"truncated percent", "MemTotal: 3 kB\nMemAvailable: 1 kB\n", MemoryStatus{66, 3072, 1024}},
        {"available above total is cut", "MemTotal: 10 kB\nMemAvailable: 20 kB\n",
         MemoryStatus{0, 10240, 10240}},
        {"no total", "MemFree: 100 kB\nMemAvailable: 100 kB\n", std::nullopt},
        {"zero total", "MemTotal: 0 kB\nMemAvailable: 0 kB\n", std::nullopt},
        {"garbled total", "MemTotal: lots kB\nMemAvailable: 1 kB\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto memory = ProcSystemFigures::parseMemInfo(c.text);
        ASSERT_EQ(memory.has_value(), c.expected.has_value()) << c.name;
        if (!memory) continue;
        EXPECT_EQ(memory->loadPercent, c.expected->loadPercent) << c.name;
        EXPECT_EQ(memory->totalBytes, c.expected->totalBytes) << c.name;
        EXPECT_EQ(memory->availableBytes, c.expected->availableBytes) << c.name;
    }
}

TEST(ProcSystemFiguresTest, ReadsTheFilesItIsGivenAndReportsMissingOnes) {
    const std::string dir = ::testing::TempDir();
    const std::string netDev = dir + "velvane_net_dev";
    const std::string memInfo = dir + "velvane_meminfo";
    std::ofstream(netDev) << kNetDev;
    // 25 of 100 kB available gives a load of 75.
    std::ofstream(memInfo) << "MemTotal: 100 kB\nMemAvailable: 25 kB\n";

    const ProcSystemFigures figures(netDev, memInfo);
    ASSERT_TRUE(figures.traffic().has_value());
    EXPECT_EQ(figures.traffic()->bytesSent, 524288ULL + 7);
    ASSERT_TRUE(figures.memory().has_value());
    EXPECT_EQ(figures.memory()->loadPercent, 75);

    // Files that cannot be opened give empty results rather than an error.
    const ProcSystemFigures missing(dir + "no_such_net_dev", dir + "no_such_meminfo");
    EXPECT_FALSE(missing.traffic().has_value());
    EXPECT_FALSE(missing.memory().has_value());
    std::remove(netDev.c_str());
    std::remove(memInfo.c_str());
}

}  // namespace
}  // namespace velvane
