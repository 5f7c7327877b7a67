#pragma once

#include <cstdint>
#include <functional>

class FramePacer;

// What the frame loop runs on: the message queue, one frame of the game, and the clock.
struct FrameLoopHooks {
    // Drains the pending messages; false once the quit message was taken out.
    std::function<bool()> pumpMessages;
    // One frame with frame time dt in seconds; false once the game has ended.
    std::function<bool(float dt)> frame;
    // Whether the frame just run already waited for the display's refresh (its buffer swap
    // waited for vsync); the pacer then starts its cadence anew instead of sleeping. Unset: never.
    std::function<bool()> waitedForRefresh;
    // A monotonic counter and its ticks per second.
    std::function<std::uint64_t()> counter;
    std::uint64_t frequency = 1;
};

// The main loop: drain the messages, measure the frame time on the counter since its last
// reading (the first covers the time since the loop started), run the frame, then wait for the
// pacer (null: the next pass starts at once) unless the frame waited for the refresh itself. The
// waits are part of the next frame's time, so the game sees the clock as it went.
void RunFrameLoop(const FrameLoopHooks& hooks, FramePacer* pacer);
