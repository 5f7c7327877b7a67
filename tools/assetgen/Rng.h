#pragma once
// Rng: a small deterministic pseudo-random generator (SplitMix64). The generator never uses the
// standard distributions, whose results differ between library implementations, so every run on
// every machine draws the same numbers from the same seed.

#include <cmath>
#include <cstdint>

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // Next raw 64-bit value.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1): the white-noise source of the synthesiser.
    double bipolar() { return uniform() * 2.0 - 1.0; }
    // Integer in [0, n).
    int below(int n) { return static_cast<int>(uniform() * n); }
    // Approximately normal with mean 0 and deviation 1 (sum of four uniforms).
    double gauss() {
        return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508075688772;
    }

private:
    std::uint64_t state_;
};
