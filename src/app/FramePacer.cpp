#include "app/FramePacer.h"

#include <algorithm>
#include <utility>

FramePacer::FramePacer(Counter counterIn, std::uint64_t frequency, int refreshRate, Sleep sleepIn)
    : counter(std::move(counterIn)),
      sleep(std::move(sleepIn)),
      period(std::max<std::uint64_t>(
          frequency /
              static_cast<std::uint64_t>(refreshRate > 0 ? refreshRate : kDefaultRefreshRate),
          1)),
      deadline(counter() + period) {}

void FramePacer::WaitForNextFrame() {
    const std::uint64_t now = counter();
    // Signed, so that a deadline already passed shows as zero or less.
    std::int64_t left = static_cast<std::int64_t>(deadline - now);
    if (left <= 0) {
        deadline = now + period;
        return;
    }
    const auto whole = static_cast<std::int64_t>(period);
    if (left > whole) {
        // The counter went backwards: wait one period from now, never longer.
        deadline = now + period;
        left = whole;
    }
    sleep(static_cast<std::uint64_t>(left));
    deadline += period;
}

void FramePacer::Restart() {
    deadline = counter() + period;
}
