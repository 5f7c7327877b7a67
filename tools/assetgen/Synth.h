#pragma once
// Building blocks of the sound synthesiser: buffers of float samples at 44.1 kHz, filters,
// envelopes, a small stereo reverb and the helpers that make loops seamless.

#include <cmath>
#include <cstddef>
#include <vector>

#include "Rng.h"

namespace synth {

inline constexpr int kRate = 44100;
inline constexpr double kTwoPi = 6.283185307179586;

using Buffer = std::vector<float>;

inline int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
inline Buffer silence(double seconds) {
    return Buffer(static_cast<std::size_t>(samplesFor(seconds)));
}
inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// RBJ biquad: low pass, high pass, band pass (constant peak gain) and peaking filters. The
// coefficients may be changed between samples for sweeps.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass, Peak };
    Biquad() = default;
    Biquad(Kind kind, double freq, double q, double gainDb = 0.0) { set(kind, freq, q, gainDb); }
    void set(Kind kind, double freq, double q, double gainDb = 0.0);
    float process(float x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low pass (smoothing, brown noise, gentle damping).
class OnePole {
public:
    explicit OnePole(double freq = 1000.0) { setFreq(freq); }
    void setFreq(double freq) { a_ = std::exp(-kTwoPi * freq / kRate); }
    float process(float x) {
        y_ = static_cast<float>((1.0 - a_) * x + a_ * y_);
        return y_;
    }

private:
    double a_ = 0.0;
    float y_ = 0.0f;
};

// Sum of sin(h x) x weight[h] for h = 1..count, using the recurrence
// sin((h + 1) x) = 2 cos(x) sin(h x) - sin((h - 1) x), so that only one sine and one cosine are
// evaluated however many harmonics there are.
inline double harmonicSum(double x, const double* weight, int count) {
    const double s1 = std::sin(x), c2 = 2.0 * std::cos(x);
    double prev = 0.0, cur = s1, sum = 0.0;
    for (int h = 1; h <= count; ++h) {
        sum += cur * weight[h];
        const double next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }
    return sum;
}

// Envelope pieces, t in seconds.
inline double decay(double t, double tau) {
    return t < 0 ? 0.0 : std::exp(-t / tau);
}
inline double attackDecay(double t, double attack, double tau) {
    if (t < 0) {
        return 0.0;
    }
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}
// Rises over `attack`, holds, then falls over `release`, ending at `length`.
double envelope(double t, double attack, double release, double length);

// Soft saturation that never reaches full scale.
inline float softClip(float x) {
    return static_cast<float>(std::tanh(x));
}

// Adds `src` into `dst` from sample `at` on, scaled by gain; with `wrap` the part past the end
// continues at the start (loops).
void mixInto(Buffer& dst, const Buffer& src, std::size_t at, double gain, bool wrap = false);

// Scales the buffers together so that their largest sample has magnitude `peak`.
void normalise(const std::vector<Buffer*>& channels, double peak);
void normalise(Buffer& b, double peak);
// Short linear fades at both ends, so one-shots start and stop without a click.
void fadeEdges(Buffer& b, double inSeconds, double outSeconds);

// A Freeverb-style stereo reverb (parallel combs and series allpasses): left and right become
// dry x input + wet x reverb. With `circular` the input is treated as a loop: the reverb runs
// over it twice and keeps the second pass, so the tail of the end rings on into the start.
void reverb(const Buffer& in, Buffer& left, Buffer& right, double room, double damp, double wet,
            double dry, bool circular);
// The same summed to mono.
void reverbMono(Buffer& b, double room, double damp, double wet, bool circular);

// Rotates loop channels so they start on an upward zero crossing where the sound is quiet,
// searching the first `searchSeconds`; the crossing ends up half a sample before the first
// sample (a sub-sample shift by interpolation), so the last and the first sample lie on either
// side of zero and the loop's end meets its start without a step.
void rotateToQuietCrossing(std::vector<Buffer*> channels, double searchSeconds);

// White noise source.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : rng_(seed) {}
    float white() { return static_cast<float>(rng_.bipolar()); }
    // Pink-ish noise (Paul Kellet's economy filter).
    float pink();
    Rng& rng() { return rng_; }

private:
    Rng rng_;
    double p0_ = 0, p1_ = 0, p2_ = 0;
};

}  // namespace synth
