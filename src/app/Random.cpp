#include "app/Random.h"

#include <cstdint>

namespace {
// Linear congruential generator with the classic constants; 15-bit results.
thread_local std::uint32_t state = 1;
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
