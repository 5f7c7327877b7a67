#pragma once

#include <cstdint>

// The program's pseudo-random source: uniform integers 0 to 32767. Each thread has its own state;
// a new thread starts from seed 1, the main thread is seeded once at start-up, and the level's
// generation worker seeds its own from a number the main thread drew.
constexpr int kRandMax = 32767;

// Next number of the calling thread's sequence, 0 to 32767.
int Rand();
// Restarts the calling thread's sequence from the given seed.
void SeedRand(unsigned int seed);
// A fraction 0 to 1 (Rand() / 32767).
float RandFraction();

// A new game's seed: 64 bits from the system's random source, or from the source a test set.
std::uint64_t DrawGameSeed();
// Makes DrawGameSeed return the seeds of this function instead (null: the system's source).
void SetGameSeedSourceForTesting(std::uint64_t (*source)());
// Restarts the calling thread's sequence from a game's seed: both halves of it count.
void SeedRandFromGame(std::uint64_t seed);
