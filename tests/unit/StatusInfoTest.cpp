/*
 * Tests StatusInfo::compose, which turns capital-letter codes into status text, against a fake
 * clock fixed at a local time of 09:05:03 and fake figures for memory, addresses and the network
 * device table. They also test TrafficMeter, which parses that table into per-interface counters
 * and formats speeds and totals from successive readings. The last test uses WindowManagerFixture
 * to follow load progress into the frame title, the progress value, the monitor label and the
 * status text.
 */
#include <gtest/gtest.h>

#include "WindowManagerFixture.h"
#include "fake/FakePageEngine.h"
#include "ui/MonitorWindow.h"
#include "windows/CChildFrame.h"

#include <optional>
#include <string>

#include "app/settings/AppSettings.h"
#include "fake/FakeClock.h"
#include "fake/FakeFrameView.h"
#include "fake/FakeSystemFigures.h"
#include "ui/CommandIds.h"
#include "ui/CommandTable.h"
#include "ui/StatusBar.h"
#include "ui/StatusInfo.h"
#include "ui/StatusInfoFormat.h"
#include "ui/TrafficMeter.h"

namespace velvane {
namespace {

// A device table with the loopback first, as the kernel lists it.
std::string netDev(std::uint64_t ethReceived, std::uint64_t ethSent) {
    // In each line, the first number after the colon is the received byte count and the ninth is
    // the sent count, as the TrafficMeter tests read them.
    return "Inter-|   Receive                            |  Transmit\n"
           " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets\n"
           "    lo: 9999 10 0 0 0 0 0 0 8888 10 0 0 0 0 0 0\n"
           "  eth0: " +
           std::to_string(ethReceived) + " 5 0 0 0 0 0 0 " + std::to_string(ethSent) +
           " 5 0 0 0 0 0 0\n";
}

class StatusInfoTest : public ::testing::Test {
  protected:
    StatusInfoTest() {
        clock_.setLocalTime({.year = 2026,
                             .month = 3,
                             .day = 7,
                             .hour = 9,
                             .minute = 5,
                             .second = 3,
                             .weekday = 6});
        figures_.setMemory(MemoryStatus{10, 8ULL << 30, 512ULL << 20});
        info_.hooks.pageCount = [] { return 4; };
        info_.hooks.filteredCount = [] { return 3; };
    }

    FakeClock clock_;
    FakeSystemFigures figures_;
    StatusInfo info_{clock_, figures_};
};

// Each capital letter is replaced by its value. In the default format, L is memory, J is the
// filtered count, and D, E and F are the zero-padded hour, minute and second. With two addresses
// known, K takes the last one.
TEST_F(StatusInfoTest, EveryLetterOfTheFormat) {
    figures_.addresses = {"10.0.0.5", "192.168.1.20"};
    info_.pending.proxyInUse = [] { return StatusInfo::Proxy{"Office", "10.1.1.1:8080"}; };
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"L_J_D:E:F", "512M_3_09:05:03"},  // the default format
        {"A-B-C", "2026-3-7"},
        {"G", "Saturday"},
        {"I pages", "4 pages"},
        {"K", "192.168.1.20"},  // the last address
        {"T U", "Office 10.1.1.1:8080"},
        {"S", ""},                   // no modem here
        {"VWXYZ", ""},               // letters with no value
        {"abc-xyz 1", "abc-xyz 1"},  // lower case and other characters stay
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(info_.compose(c.format), c.expected) << c.format;
}

// A capital letter counts as a code even at the start of a word. The T of "Time:" becomes the
// proxy name, which is empty while no proxy is in use.
TEST_F(StatusInfoTest, CapitalOfAWordIsALetterCode) {
    EXPECT_EQ(info_.compose("Time:"), "ime:");  // no proxy in use: T gives nothing
    info_.pending.proxyInUse = [] { return StatusInfo::Proxy{"Home", "h:1"}; };
    EXPECT_EQ(info_.compose("Time:"), "Homeime:");
}

// After 25 hours and 2 seconds the clock shows 01:00:02, because the hours are taken modulo 24.
// formatOnlineTime takes seconds, so 3599 gives 00:59:59.
TEST_F(StatusInfoTest, OnlineTimeCountsHoursModuloADay) {
    EXPECT_EQ(info_.compose("H"), "00:00:00");  // before the timer starts
    info_.startOnlineTimer();
    clock_.advanceMs((25LL * 3600 + 2) * 1000);
    EXPECT_EQ(info_.compose("H"), "01:00:02");
    EXPECT_EQ(formatOnlineTime(3599), "00:59:59");
}

TEST_F(StatusInfoTest, AddressAndMemoryAreLookedUpAgainOnlyAfterTheirTime) {
    figures_.addresses = {};
    EXPECT_EQ(info_.compose("K"), "127.0.0.1");
    figures_.addresses = {"10.0.0.5"};
    clock_.advanceMs(5000);
    EXPECT_EQ(info_.compose("K"), "127.0.0.1");  // loopback: 5 s are not over yet
    clock_.advanceMs(1);
    EXPECT_EQ(info_.compose("K"), "10.0.0.5");
    figures_.addresses = {"10.0.0.9"};
    clock_.advanceMs(20000);
    EXPECT_EQ(info_.compose("K"), "10.0.0.5");
    clock_.advanceMs(1);
    EXPECT_EQ(info_.compose("K"), "10.0.0.9");

    EXPECT_EQ(info_.compose("L"), "512M");
    figures_.setMemory(MemoryStatus{10, 8ULL << 30, 100ULL << 20});
    clock_.advanceMs(4999);
    EXPECT_EQ(info_.compose("L"), "512M");
    clock_.advanceMs(1);
    EXPECT_EQ(info_.compose("L"), "100M");
    figures_.setMemory(std::nullopt);  // an unreadable figure keeps the last one
    clock_.advanceMs(6000);
    EXPECT_EQ(info_.compose("L"), "100M");
}

// netDevReads counts reads of the device table. The default format causes none, while the traffic
// letters M and P cause one.
TEST_F(StatusInfoTest, TrafficIsReadOnlyWhenTheFormatAsksForIt) {
    figures_.setNetDevText(netDev(0, 0));
    info_.compose("L_J_D:E:F");
    EXPECT_EQ(figures_.netDevReads, 0);
    info_.compose("M P");
    EXPECT_EQ(figures_.netDevReads, 1);
}

// Three rows are parsed, including lo. pick still skips lo even though the predicate accepts it,
// so wlan0 comes back. The first reading of an interface gives speed 0.00. A second reading with
// 2048 more bytes received shows "2.00", and 512 * 1024 more sent shows " 512". The combined speed
// is their sum, " 514". Totals are in M, so 20 << 20 received bytes show as "20.0M".
TEST(TrafficMeterTest, SpeedsAndTotalsOfTheFirstInterfaceThatIsUp) {
    const std::string table = netDev(0, 0) + " wlan0: 5 1 0 0 0 0 0 0 6 1 0 0 0 0 0 0\n";
    const auto all = TrafficMeter::parseNetDev(table);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(TrafficMeter::pick(all, [](const std::string& n) { return n != "eth0"; })->name,
              "wlan0");
    EXPECT_FALSE(TrafficMeter::pick(all, [](const std::string&) { return false; }));

    TrafficMeter meter;
    const auto reading = [&](std::uint64_t received, std::uint64_t sent) {
        meter.read(InterfaceCounters{"eth0", received, sent});
    };
    reading(20ULL << 20, 5ULL << 20);
    EXPECT_EQ(meter.speed(TrafficMeter::Counter::Received), "0.00");  // the first reading
    EXPECT_EQ(meter.total(TrafficMeter::Counter::Received), "20.0M");
    EXPECT_EQ(meter.total(TrafficMeter::Counter::Sent), "5.00M");
    EXPECT_EQ(meter.total(TrafficMeter::Counter::All), "25.0M");
    reading((20ULL << 20) + 2048, (5ULL << 20) + 512 * 1024);
    EXPECT_EQ(meter.speed(TrafficMeter::Counter::Received), "2.00");
    EXPECT_EQ(meter.speed(TrafficMeter::Counter::Sent), " 512");
    EXPECT_EQ(meter.speed(TrafficMeter::Counter::All), " 514");

    // The interface was reset (or a 32-bit counter wrapped): no difference, not a huge one.
    reading(1000, (5ULL << 20) + 512 * 1024 + 51200);
    EXPECT_EQ(meter.speed(TrafficMeter::Counter::Received), "0.00");
    EXPECT_EQ(meter.speed(TrafficMeter::Counter::Sent), "50.0");
    EXPECT_EQ(meter.speed(TrafficMeter::Counter::All), "0.00");
    reading(1000 + 1024, 0);
    EXPECT_EQ(meter.speed(TrafficMeter::Counter::Received), "1.00");
    // Another interface takes over: its first reading gives no speed.
    meter.read(InterfaceCounters{"wlan0", 1ULL << 30, 0});
    EXPECT_EQ(meter.speed(TrafficMeter::Counter::Received), "0.00");
    EXPECT_EQ(meter.total(TrafficMeter::Counter::Received), "1024M");
}

// A line with too few fields or a field that is not a number is dropped. No header lines are
// needed for parsing.
TEST(TrafficMeterTest, MalformedLinesAreSkipped) {
    const auto all = TrafficMeter::parseNetDev(
        "eth0: 1 2 3\n"                // too few fields
        "eth1: x 0 0 0 0 0 0 0 1 0\n"  // not a number
        "eth2: 7 0 0 0 0 0 0 0 9 0 0 0 0 0 0 0\n");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "eth2");
    EXPECT_EQ(all[0].received, 7u);
    EXPECT_EQ(all[0].sent, 9u);
}

class StatusBarTest : public WindowManagerFixture {};

TEST_F(StatusBarTest, ProgressShowsInTheTitleUntilTheLoadEnds) {
    CChildFrame* page = openPage("News", true);
    std::string monitorLabel = "unset";
    MonitorWindow& monitor = frame().monitor();
    monitor.view.setLabel = [&](const std::string& text) { monitorLabel = text; };
    monitor.view.show = [](const Rect&, double) {};
    auto& engine = dynamic_cast<FakePageEngine&>(page->view().engine());

    engine.raiseProgress(45, 100);
    EXPECT_EQ(view_.title, "45%-VelvaneBrowser");
    EXPECT_EQ(view_.progress, 45);
    EXPECT_EQ(monitorLabel, "45%");
    // A title arriving while the page loads keeps the percentage in the frame's title.
    engine.raiseTitleChange("News");
    EXPECT_EQ(view_.title, "45%-VelvaneBrowser");
    engine.raiseProgress(0, 0);
    EXPECT_EQ(view_.title, "News - VelvaneBrowser");
    EXPECT_EQ(view_.progress, -1);
    EXPECT_EQ(monitorLabel, "");

    settings_.statusDispFormat = "";
    frame().updateStatusInfo();
    EXPECT_EQ(view_.statusInfo, "");
    settings_.statusDispFormat = "I";
    frame().updateStatusInfo();
    EXPECT_EQ(view_.statusInfo, "1");
    // The command sets disScrollText to 1 and shows the command as checked.
    frame().onCommand(cmd::DisableScrollText);
    EXPECT_EQ(settings_.disScrollText, 1);
    EXPECT_TRUE(frame().commands().isChecked(cmd::DisableScrollText));
}

}  // namespace
}  // namespace velvane
