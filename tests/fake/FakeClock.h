#pragma once
#include <cstdint>

#include "platform/Clock.h"

namespace velvane {

// A clock that only moves when told to. Its local time zone is UTC, so local time and epoch
// seconds always agree. It starts on Monday 2024-01-01 00:00:00.000 with the monotonic counter
// at one second.
class FakeClock : public IClock {
  public:
    std::int64_t monotonicMicros() const override { return monotonicMicros_; }
    LocalTime localTime() const override;
    std::int64_t epochSeconds() const override;

    // Moves both the monotonic counter and the wall clock.
    void advanceMs(std::int64_t ms);
    void advanceMicros(std::int64_t micros);
    // Sets the wall clock only; the monotonic counter never jumps.
    void setLocalTime(const LocalTime& time);
    void setMonotonicMicros(std::int64_t micros) { monotonicMicros_ = micros; }

  private:
    std::int64_t monotonicMicros_ = 1'000'000;
    std::int64_t wallMicros_ = 1'704'067'200LL * 1'000'000;  // 2024-01-01T00:00:00Z
};

}  // namespace velvane
