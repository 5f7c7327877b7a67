#pragma once

#include <chrono>

namespace crow::server {

// A moment in UTC with microsecond resolution; the unit the stores keep.
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// Where the service reads the time. Submissions are dated and the daily and monthly lists chosen
// by it, so tests substitute a clock they set by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // The current UTC time. Safe to call from any thread.
    virtual Instant Now() const = 0;
};

// The system's real-time clock.
class SystemClock : public Clock {
public:
    Instant Now() const override;
};

}  // namespace crow::server
