#pragma once

#include <cstdint>
#include <functional>

// Holds a loop to one pass per refresh of the display when the buffer swap does not wait for the
// refresh itself. Each wait ends at the next deadline, one refresh period after the last; a pass
// that overran its deadline does not wait and starts a new cadence from that moment, so a slow
// frame is never followed by a burst of fast ones.
class FramePacer {
public:
    using Counter = std::function<std::uint64_t()>;
    using Sleep = std::function<void(std::uint64_t ticks)>;

    // The refresh rate used when the display does not report one.
    static constexpr int kDefaultRefreshRate = 60;

    // counter: ticks of a monotonic clock with `frequency` ticks per second; refreshRate in Hz
    // (0 or less: unknown); sleep: blocks for that many ticks. The first deadline is one period
    // after construction.
    FramePacer(Counter counter, std::uint64_t frequency, int refreshRate, Sleep sleep);

    // Sleeps until the next deadline, if it still lies ahead.
    void WaitForNextFrame();
    // Starts a new cadence from now without waiting: the frame already waited for the refresh
    // (a buffer swap with vsync), so the next deadline is one period from this moment.
    void Restart();

    // Ticks per refresh.
    std::uint64_t Period() const { return period; }

private:
    Counter counter;
    Sleep sleep;
    std::uint64_t period;
    std::uint64_t deadline;
};
