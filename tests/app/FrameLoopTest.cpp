#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/FrameLoop.h"
#include "app/FramePacer.h"

namespace {

constexpr std::uint64_t kFrequency = 1'000'000;  // a counter in microseconds

// A clock that moves only when a frame works or the pacer sleeps, and a loop that runs one frame
// per entry of `work` (microseconds each) and records what the game was told.
class FakeClockLoop {
public:
    explicit FakeClockLoop(std::vector<std::uint64_t> work) : work(std::move(work)) {}

    // Runs the loop; with refreshRate > 0 the frames are paced to it.
    void Run(int refreshRate) {
        FrameLoopHooks hooks;
        hooks.pumpMessages = [this] { return frameTimes.size() < work.size(); };
        hooks.frame = [this](float dt) {
            frameTimes.push_back(dt);
            now += work[frameTimes.size() - 1];
            return true;
        };
        hooks.counter = [this] { return now; };
        hooks.frequency = kFrequency;
        if (!waited.empty()) {
            // The frame's present waited for the refresh: the clock moved to the next one.
            hooks.waitedForRefresh = [this] {
                const bool swapped = waited[frameTimes.size() - 1];
                if (swapped) {
                    now += 20000 - now % 20000;
                }
                return swapped;
            };
        }
        if (refreshRate <= 0) {
            RunFrameLoop(hooks, nullptr);
            return;
        }
        FramePacer pacer([this] { return now; }, kFrequency, refreshRate,
                         [this](std::uint64_t ticks) {
                             sleeps.push_back(ticks);
                             now += ticks;
                         });
        RunFrameLoop(hooks, &pacer);
    }

    std::vector<std::uint64_t> work;
    // Per frame, whether its present waited for the refresh (a vsync swap); empty: none did.
    std::vector<bool> waited;
    std::uint64_t now = 5'000'000;
    std::vector<float> frameTimes;
    std::vector<std::uint64_t> sleeps;
};

TEST(FrameLoopTest, UnpacedFramesFollowTheWork) {
    FakeClockLoop loop({2000, 3000, 40000});
    loop.Run(0);
    ASSERT_EQ(loop.frameTimes.size(), 3u);
    EXPECT_FLOAT_EQ(loop.frameTimes[0], 0.0f);  // nothing happened since the loop started
    EXPECT_FLOAT_EQ(loop.frameTimes[1], 0.002f);
    EXPECT_FLOAT_EQ(loop.frameTimes[2], 0.003f);
    EXPECT_TRUE(loop.sleeps.empty());
}

// Paced to 50 Hz (20 ms): short frames are stretched to the refresh, the game's frame time still
// being the clock's (work and wait together); a slow frame is not shortened and is followed by no
// catch-up burst; the waits never make the game's time differ from the clock's.
TEST(FrameLoopTest, PacedFrameTimeStillFollowsTheClock) {
    FakeClockLoop loop({2000, 5000, 19000, 3'000'000, 2000, 25000, 1000, 1000});
    const std::uint64_t start = loop.now;
    loop.Run(50);
    const std::vector<float> expected = {0.0f, 0.02f, 0.02f, 0.02f, 3.0f, 0.02f, 0.025f, 0.02f};
    ASSERT_EQ(loop.frameTimes.size(), expected.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(loop.frameTimes[i], expected[i], 1e-6) << "frame " << i;
        sum += loop.frameTimes[i];
    }
    // Every tick up to the last frame's start reached the game, whatever the waits were.
    const double lastFrameStart =
        static_cast<double>(loop.now - start - loop.work.back() - loop.sleeps.back()) / kFrequency;
    EXPECT_NEAR(sum, lastFrameStart, 1e-5);
    for (std::uint64_t sleep : loop.sleeps) {
        EXPECT_LE(sleep, 20000u);
    }
}

// With vsync, a frame that was swapped already waited for the refresh and is not slept after; a
// frame that presented nothing (nothing changed) or copied its changes is paced by the sleep, one
// period after the last refresh, so the frames keep the display's cadence either way.
TEST(FrameLoopTest, FramesThatWaitedInTheSwapAreNotSleptAfter) {
    FakeClockLoop loop({2000, 2000, 2000, 2000, 2000});
    loop.waited = {true, false, false, true, false};
    loop.Run(50);
    ASSERT_EQ(loop.frameTimes.size(), 5u);
    // The swapped frames end on a refresh (20 ms steps of the fake clock); the others sleep to
    // one period after the last refresh or the last deadline: 18 ms after 2 ms of work.
    const std::vector<std::uint64_t> sleeps = {18000, 18000, 18000};
    EXPECT_EQ(loop.sleeps, sleeps);
    const std::vector<float> expected = {0.0f, 0.02f, 0.02f, 0.02f, 0.02f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(loop.frameTimes[i], expected[i], 1e-6) << "frame " << i;
    }
}

TEST(FrameLoopTest, LoopEndsWhenTheGameEnds) {
    int frames = 0;
    std::uint64_t now = 0;
    FrameLoopHooks hooks;
    hooks.pumpMessages = [] { return true; };
    hooks.frame = [&frames](float) { return ++frames < 3; };
    hooks.counter = [&now] { return now += 10; };
    hooks.frequency = kFrequency;
    RunFrameLoop(hooks, nullptr);
    EXPECT_EQ(frames, 3);
}

struct PacerCase {
    const char* name;
    int refreshRate;
    std::uint64_t period;  // microseconds
};

TEST(FramePacerTest, PeriodFromTheRefreshRateOrSixtyHertz) {
    const PacerCase cases[] = {{"60 Hz", 60, 16666},
                               {"144 Hz", 144, 6944},
                               {"unknown", 0, 16666},
                               {"nonsense", -5, 16666}};
    for (const PacerCase& c : cases) {
        const FramePacer pacer([] { return std::uint64_t{0}; }, kFrequency, c.refreshRate,
                               [](std::uint64_t) {});
        EXPECT_EQ(pacer.Period(), c.period) << c.name;
    }
}

TEST(FramePacerTest, CounterGoingBackwardsWaitsOnePeriodAtMost) {
    std::uint64_t now = 10'000'000;
    std::vector<std::uint64_t> sleeps;
    FramePacer pacer([&now] { return now; }, kFrequency, 50,
                     [&](std::uint64_t ticks) {
                         sleeps.push_back(ticks);
                         now += ticks;
                     });
    now -= 5'000'000;
    pacer.WaitForNextFrame();
    pacer.WaitForNextFrame();
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[0], 20000u);
    EXPECT_EQ(sleeps[1], 20000u);
}

}  // namespace
