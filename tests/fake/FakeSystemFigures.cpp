/*
 * Starts with zeroed traffic and a memory reading; addTraffic revives counters a test made
 * unreadable, starting them from zero.
 */
#include "fake/FakeSystemFigures.h"

namespace velvane {

FakeSystemFigures::FakeSystemFigures()
    : traffic_(TrafficCounters{}), memory_(MemoryStatus{50, 8ULL << 30, 4ULL << 30}) {}

void FakeSystemFigures::addTraffic(std::uint64_t received, std::uint64_t sent) {
    if (!traffic_) traffic_ = TrafficCounters{};
    traffic_->bytesReceived += received;
    traffic_->bytesSent += sent;
}

}  // namespace velvane
