/*
 * Pins down the generator behind Rand and SeedRand: its first values from seed 1, its range, and a
 * separate state for a new thread.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/Random.h"

namespace {

std::vector<int> Draw(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i) {
        values.push_back(Rand());
    }
    return values;
}

TEST(RandomTest, NewThreadStartsFromSeedOneWhateverTheMainThreadDrew) {
    SeedRand(1);
    const std::vector<int> seedOne = Draw(20);
    // Moves the main thread off seed 1, so a state shared with the worker would give different
    // values.
    SeedRand(12345);
    Draw(7);
    std::vector<int> inThread;
    std::thread worker([&] { inThread = Draw(20); });
    worker.join();
    EXPECT_EQ(inThread, seedOne);
}

TEST(RandomTest, ValuesStayInFifteenBitsAndFollowTheClassicSequence) {
    SeedRand(1);
    // The first values of the classic generator from seed 1.
    EXPECT_EQ(Draw(3), (std::vector<int>{41, 18467, 6334}));
    for (int value : Draw(10000)) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kRandMax);
    }
}

}  // namespace
