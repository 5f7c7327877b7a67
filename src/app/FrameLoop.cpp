/*
 * Each pass runs one frame and hands it the seconds since the previous counter reading; either
 * hook returning false ends the loop.
 */
#include "app/FrameLoop.h"

#include "app/FramePacer.h"

void RunFrameLoop(const FrameLoopHooks& hooks, FramePacer* pacer) {
    const double frequency = static_cast<double>(hooks.frequency);
    std::uint64_t lastTick = hooks.counter();
    while (hooks.pumpMessages()) {
        const std::uint64_t now = hooks.counter();
        // Signed difference, so that a counter going backwards gives a negative frame time.
        const double ticks = static_cast<double>(static_cast<std::int64_t>(now - lastTick));
        // With 1000 ticks per second, readings 5000 and 5016 give 0.016.
        const float dt = static_cast<float>(ticks / frequency);
        lastTick = now;
        // Leaving here skips the pacer's last wait.
        if (!hooks.frame(dt)) {
            break;
        }
        if (pacer == nullptr) {
            continue;
        }
        if (hooks.waitedForRefresh && hooks.waitedForRefresh()) {
            pacer->Restart();
        } else {
            pacer->WaitForNextFrame();
        }
    }
}
