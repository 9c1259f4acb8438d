#pragma once
#include "platform/Clock.h"

namespace velvane {

// The system's monotonic clock and the local time of the user's time zone.
class GtkClock : public IClock {
  public:
    std::int64_t monotonicMicros() const override;
    LocalTime localTime() const override;
    std::int64_t epochSeconds() const override;
};

}  // namespace velvane
