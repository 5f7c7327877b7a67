/*
 * Shapes and finishes audio held in plain float buffers: filter coefficients, mixing, levelling,
 * fades, a comb and allpass reverb, and the re-cutting of loops. The reverb's delay lines live for
 * one call only, while filters and noise carry their state from sample to sample. A level set by
 * normalise holds only until a later step changes the samples, so it belongs after mixing and
 * reverb. One-shots get their edges faded to zero; loops are instead turned to a quiet crossing,
 * because a fade would leave a gap at the seam.
 */
#include "Synth.h"

#include <algorithm>

namespace synth {

// Replaces the coefficients but keeps the stored past samples, so a sweep goes on without a
// restart. The clamp, 10 to 19845 Hz, keeps w below pi and thus alpha positive; q must be above
// zero because it divides. Only Peak uses gainDb.
void Biquad::set(Kind kind, double freq, double q, double gainDb) {
    freq = std::clamp(freq, 10.0, kRate * 0.45);
    const double w = kTwoPi * freq / kRate;
    const double cs = std::cos(w), sn = std::sin(w);
    const double alpha = sn / (2.0 * q);
    // A is the square root of the linear gain, since Peak applies it once above and once below the
    // fraction: 12 dB gives A of about 2 and a gain of about 4 at the centre.
    const double A = std::pow(10.0, gainDb / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (kind) {
        case Kind::LowPass:
            b0 = (1 - cs) / 2, b1 = 1 - cs, b2 = (1 - cs) / 2;
            a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
            break;
        case Kind::HighPass:
            b0 = (1 + cs) / 2, b1 = -(1 + cs), b2 = (1 + cs) / 2;
            a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
            break;
        case Kind::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
            break;
        case Kind::Peak:
            b0 = 1 + alpha * A, b1 = -2 * cs, b2 = 1 - alpha * A;
            a0 = 1 + alpha / A, a1 = -2 * cs, a2 = 1 - alpha / A;
            break;
    }
    // Dividing by a0 here spares process a division per sample.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

// The lower of the two ramps wins, so overlapping ramps never reach 1: with attack, release and
// length all 0.2, the top is 0.5 at t = 0.1. A ramp of zero length is skipped.
double envelope(double t, double attack, double release, double length) {
    if (t < 0 || t > length) {
        return 0.0;
    }
    double up = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double down = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
    return std::min(up, down);
}

// The target never grows: without wrap the excess is dropped. With wrap, 5 samples at 8 in a
// buffer of 10 land on 8, 9, 0, 1, 2. An empty target returns early because the modulo would
// divide by zero.
void mixInto(Buffer& dst, const Buffer& src, std::size_t at, double gain, bool wrap) {
    if (dst.empty()) {
        return;
    }
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t j = at + i;
        if (j >= dst.size()) {
            if (!wrap) {
                break;
            }
            j %= dst.size();
        }
        dst[j] += static_cast<float>(src[i] * gain);
    }
}

// One gain for all channels keeps the balance between them. Silence is left alone, as its peak of
// zero cannot be divided by.
void normalise(const std::vector<Buffer*>& channels, double peak) {
    float largest = 0.0f;
    for (const Buffer* b : channels) {
        for (float v : *b) {
            largest = std::max(largest, std::fabs(v));
        }
    }
    if (largest <= 0.0f) {
        return;
    }
    const double k = peak / largest;
    for (Buffer* b : channels) {
        for (float& v : *b) {
            v = static_cast<float>(v * k);
        }
    }
}

void normalise(Buffer& b, double peak) {
    normalise(std::vector<Buffer*>{&b}, peak);
}

// The outermost samples become exactly zero. Fades longer than the buffer are cut to its length,
// and where the two overlap their gains multiply.
void fadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const std::size_t in = std::min(b.size(), static_cast<std::size_t>(samplesFor(inSeconds)));
    const std::size_t out = std::min(b.size(), static_cast<std::size_t>(samplesFor(outSeconds)));
    for (std::size_t i = 0; i < in; ++i) {
        b[i] *= static_cast<float>(i) / in;
    }
    for (std::size_t i = 0; i < out; ++i) {
        b[b.size() - 1 - i] *= static_cast<float>(i) / out;
    }
}

namespace {

// The slot at pos_ holds the sample from n steps ago, so it is read before being overwritten.
// Damping low-passes only what is fed back, so each repeat is duller than the last. n must not be
// zero.
class Comb {
public:
    explicit Comb(std::size_t n) : buf_(n) {}
    float process(float x, float feedback, float damp) {
        float y = buf_[pos_];
        store_ = y * (1 - damp) + store_ * damp;
        buf_[pos_] = x + store_ * feedback;
        pos_ = (pos_ + 1) % buf_.size();
        return y;
    }

private:
    std::vector<float> buf_;
    std::size_t pos_ = 0;
    float store_ = 0;
};

// A single 1 comes out as -1 at once, then as 1, 0.5, 0.25 at intervals of n samples, which
// thickens the echoes from the combs.
class Allpass {
public:
    explicit Allpass(std::size_t n) : buf_(n) {}
    float process(float x) {
        float b = buf_[pos_];
        buf_[pos_] = x + b * 0.5f;
        pos_ = (pos_ + 1) % buf_.size();
        return b - x;
    }

private:
    std::vector<float> buf_;
    std::size_t pos_ = 0;
};

// Delay lengths of the classic Freeverb tuning; the right channel is spread a little.
constexpr std::size_t kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::size_t kAllpasses[4] = {556, 441, 341, 225};
constexpr std::size_t kSpread = 23;

}  // namespace

// The outputs are cleared before the input is read, so neither may be the input buffer. They have
// its length, so a tail beyond the end is cut off.
void reverb(const Buffer& in, Buffer& left, Buffer& right, double room, double damp, double wet,
            double dry, bool circular) {
    std::vector<Comb> combsL, combsR;
    std::vector<Allpass> allL, allR;
    for (std::size_t n : kCombs) {
        combsL.emplace_back(n);
        combsR.emplace_back(n + kSpread);
    }
    for (std::size_t n : kAllpasses) {
        allL.emplace_back(n);
        allR.emplace_back(n + kSpread);
    }
    // Room 0 to 1 gives feedback 0.7 to 0.98; at 1 or more the combs would no longer die away.
    const float feedback = static_cast<float>(0.7 + 0.28 * room);
    const float d = static_cast<float>(damp * 0.4);
    left.assign(in.size(), 0.0f);
    right.assign(in.size(), 0.0f);
    // The delay lines are built outside this loop, so the second pass starts with the first one's
    // tail still in them.
    const int passes = circular ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < in.size(); ++i) {
            float x = in[i] * 0.015f;
            float l = 0, r = 0;
            for (std::size_t k = 0; k < 8; ++k) {
                l += combsL[k].process(x, feedback, d);
                r += combsR[k].process(x, feedback, d);
            }
            for (std::size_t k = 0; k < 4; ++k) {
                l = allL[k].process(l);
                r = allR[k].process(r);
            }
            if (pass == passes - 1) {
                left[i] = static_cast<float>(dry * in[i] + wet * l);
                right[i] = static_cast<float>(dry * in[i] + wet * r);
            }
        }
    }
}

void reverbMono(Buffer& b, double room, double damp, double wet, bool circular) {
    Buffer l, r;
    reverb(b, l, r, room, damp, wet, 1.0, circular);
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = 0.5f * (l[i] + r[i]);
    }
}

// Needs at least one channel, and all of them as long as the first.
void rotateToQuietCrossing(std::vector<Buffer*> channels, double searchSeconds) {
    const Buffer& first = *channels.front();
    const std::size_t n = first.size();
    if (n < 4) {
        return;
    }
    const std::size_t limit = std::min(n - 1, static_cast<std::size_t>(samplesFor(searchSeconds)));
    std::size_t best = 0;
    double bestScore = 1e30;
    for (std::size_t i = 1; i < limit; ++i) {
        if (!(first[i - 1] < 0.0f && first[i] >= 0.0f)) {
            continue;
        }
        // The two samples at the cut weigh 24 times as much as the 32 after them; the lowest score
        // wins.
        double score = 0.0;
        for (const Buffer* b : channels) {
            // Quiet around the cut, and every channel close to zero there.
            for (std::size_t k = i - 1; k <= i + 32 && k < n; ++k) {
                score += std::fabs((*b)[k]) * (k <= i ? 24.0 : 1.0);
            }
        }
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    // The search starts at 1, so 0 means no crossing was found and the loop stays as it is.
    if (best == 0) {
        return;
    }
    // Where exactly between the two samples the first channel crosses zero; the loop is moved
    // so that the crossing lies half way between its last and its first sample.
    const double a = first[best - 1], b = first[best];
    // With best = 100, a = -0.1 and b = 0.3 the crossing is at 99.25 and shift is 99.75: the new
    // first sample lies half a step after it, the last half a step before.
    const double shift = static_cast<double>(best - 1) + a / (a - b) + 0.5;
    const auto whole = static_cast<std::size_t>(std::floor(shift));
    const double frac = shift - std::floor(shift);
    // Every channel moves by the same amount, which keeps their timing against each other.
    for (Buffer* ch : channels) {
        // The copy is needed because the output overwrites samples that later positions still
        // read.
        const Buffer src = *ch;
        auto at = [&src, n](std::size_t k) { return static_cast<double>(src[k % n]); };
        for (std::size_t i = 0; i < n; ++i) {
            // Cubic (Catmull-Rom) interpolation at whole + i + frac, wrapping around the loop.
            const std::size_t k = whole + i;
            // Adding n before subtracting 1 keeps the unsigned index from going below zero.
            const double p0 = at(k + n - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
            const double t = frac;
            (*ch)[i] = static_cast<float>(
                p1 + 0.5 * t *
                         (p2 - p0 +
                          t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0))));
        }
    }
}

// Three low passes with different corners share one random draw, and their sum falls off towards
// the treble. White noise draws from the same generator, so the order of calls changes the result.
float Noise::pink() {
    double w = rng_.bipolar();
    p0_ = 0.99765 * p0_ + w * 0.0990460;
    p1_ = 0.96300 * p1_ + w * 0.2965164;
    p2_ = 0.57000 * p2_ + w * 1.0526913;
    return static_cast<float>((p0_ + p1_ + p2_ + w * 0.1848) * 0.25);
}

}  // namespace synth
