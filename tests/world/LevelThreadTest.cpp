// The level generation on its worker thread: the ready flag, waiting before every other use of
// the perches, back-to-back generations, and the worker's own random sequence from its seed. Run
// under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/Random.h"
#include "world/Level.h"
#include "world/SpawnPosition.h"

namespace {

bool SamePoints(const std::vector<SpawnPoint>& a, const std::vector<SpawnPoint>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].scale != b[i].scale) {
            return false;
        }
    }
    return true;
}

// Pops every spawn point, as the play screen does once it has seen the flag.
std::vector<SpawnPoint> PopAll(Level& level) {
    std::vector<SpawnPoint> points;
    for (SpawnPoint p = level.PopSpawnPoint(); p.scale >= 0.0f; p = level.PopSpawnPoint()) {
        points.push_back(p);
    }
    return points;
}

TEST(LevelThreadTest, PlayScreenSeesTheFlagThenReadsTheSpawnPoints) {
    Level level;
    level.BuildPositions();
    level.StartGeneration(250, 7);
    // Polled like the play screen does, once a frame.
    for (int frame = 0; !level.IsLevelReady() && frame < 100000; ++frame) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ASSERT_TRUE(level.IsLevelReady());
    const std::vector<SpawnPoint> points = PopAll(level);
    EXPECT_EQ(points.size(), 250u);
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_GE(points[i].x, points[i - 1].x);
    }
}

TEST(LevelThreadTest, WorkerDrawsFromTheSeedItIsGivenAndLeavesTheMainSequenceAlone) {
    Level first;
    Level second;
    Level onMain;
    Level otherSeed;
    first.BuildPositions();
    second.BuildPositions();
    onMain.BuildPositions();
    otherSeed.BuildPositions();

    SeedRand(987654);
    const int expectedFirst = Rand();
    const int expectedSecond = Rand();
    SeedRand(987654);
    first.StartGeneration(250, 42);
    // The worker seeds its own thread: the main thread's sequence goes on where it was.
    EXPECT_EQ(Rand(), expectedFirst);
    second.StartGeneration(250, 42);
    otherSeed.StartGeneration(250, 43);
    EXPECT_EQ(Rand(), expectedSecond);
    // The same generation on the calling thread, from the same seed, gives the same spots.
    onMain.GenerateSpawnPoints(250, 42);

    const std::vector<SpawnPoint>& a = first.GetSpawnPoints();
    EXPECT_EQ(a.size(), 250u);
    EXPECT_TRUE(SamePoints(a, second.GetSpawnPoints()));
    EXPECT_TRUE(SamePoints(a, onMain.GetSpawnPoints()));
    EXPECT_FALSE(SamePoints(a, otherSeed.GetSpawnPoints()));
}

TEST(LevelThreadTest, EveryOtherUseWaitsForTheRunningWorker) {
    Level level;
    level.BuildPositions();
    // Back to back, as when the player leaves the shop for the menu and starts a new game at
    // once: each start and each main-thread use of the perches waits for the worker before.
    for (int round = 0; round < 20; ++round) {
        level.ResetPositions();
        level.StartGeneration(250, 7);
        switch (round % 4) {
            case 0:
                // The menu's Init: reset, then draw its 15 crows.
                level.ResetPositions();
                for (int i = 0; i < 15; ++i) {
                    EXPECT_GE(level.TakeRandomSpawnPoint().scale, 0.0f);
                }
                EXPECT_TRUE(level.IsLevelReady());
                break;
            case 1:
                // The shop again: a new generation over the running one.
                level.ResetPositions();
                level.StartGeneration(250, 7);
                EXPECT_EQ(PopAll(level).size(), 250u);
                break;
            case 2:
                EXPECT_EQ(level.GetSpawnPoints().size(), 250u);
                break;
            default:
                level.WaitForGeneration();
                EXPECT_TRUE(level.IsLevelReady());
                break;
        }
    }
}

TEST(LevelThreadTest, GenerationClearsTheFlagUntilItIsDone) {
    Level level;
    level.BuildPositions();
    level.GenerateSpawnPoints(10);
    ASSERT_TRUE(level.IsLevelReady());
    level.ResetPositions();
    level.StartGeneration(250, 7);
    // Either still running (flag clear) or done with all 250 points.
    if (level.IsLevelReady()) {
        EXPECT_EQ(level.GetSpawnPoints().size(), 250u);
    }
    level.WaitForGeneration();
    EXPECT_TRUE(level.IsLevelReady());
}

TEST(LevelThreadTest, DestroyingALevelWaitsForItsWorker) {
    for (int i = 0; i < 10; ++i) {
        Level level;
        level.BuildPositions();
        level.StartGeneration(100000, 7);
    }
    SUCCEED() << "no worker outlived its level";
}

}  // namespace
