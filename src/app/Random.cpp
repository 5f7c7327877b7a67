/*
 * Steps a 32-bit state held per thread and returns bits 16 to 30 of it. Seeding overwrites that
 * state, so equal seeds give equal sequences on whichever thread draws them.
 */
#include "app/Random.h"

#include <cstdint>
#include <random>

namespace {
// Linear congruential generator with the classic constants; 15-bit results.
thread_local std::uint32_t state = 1;
std::uint64_t (*gameSeedSource)() = nullptr;
}  // namespace

int Rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

void SeedRand(unsigned int seed) {
    state = seed;
}

float RandFraction() {
    return static_cast<float>(Rand()) / static_cast<float>(kRandMax);
}

std::uint64_t DrawGameSeed() {
    if (gameSeedSource != nullptr) {
        return gameSeedSource();
    }
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(device());
}

void SetGameSeedSourceForTesting(std::uint64_t (*source)()) {
    gameSeedSource = source;
}

// XORs the upper half into the lower: 0x0000000100000003 seeds with 3 ^ 1 = 2.
void SeedRandFromGame(std::uint64_t seed) {
    SeedRand(static_cast<unsigned int>((seed ^ (seed >> 32)) & 0xFFFFFFFFu));
}
