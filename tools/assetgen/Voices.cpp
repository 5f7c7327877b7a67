/*
 * Computes sounds sample by sample: harsh bird-like calls, gunshots, tuned notes, drums and wing
 * beats. Most functions shape an oscillator or noise with an envelope and filters; caw instead
 * strings together results of formantCall, and mallet and bell add up decaying partials through
 * addPartial. Noise sources, filters and phases live inside a single call, so the functions can be
 * used in any order. Where the pitch moves, the phase is summed step by step, because multiplying
 * the current frequency by the time would make the wave jump.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace voices {

using synth::Biquad;
using synth::Buffer;
using synth::kRate;
using synth::kTwoPi;

// A buzzing harmonic source with some breath noise runs through three band-pass filters side by
// side, whose weighted sum is scaled by the loudness curve and then dulled by a low-pass. The
// pitch curve must stay above zero, since the harmonic count divides by it.
Buffer formantCall(const Call& call, std::uint64_t seed) {
    synth::Noise noise(seed);
    const int n = synth::samplesFor(call.seconds);
    Buffer out(static_cast<std::size_t>(n));
    Biquad f1, f2, f3;
    Biquad air(Biquad::Kind::LowPass, 6500, 0.7);
    synth::OnePole wobble(12.0);
    double weights[64];
    for (int h = 1; h < 64; ++h) {
        // Entry h belongs to harmonic h, so index 0 is left unset. Harmonic 16, for example, has
        // weight 1/8.
        weights[h] = 1.0 / std::pow(h, 0.75);
    }
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Retuning every 32nd sample saves work. The pass at i = 0 is also what gives the three
        // filters their first settings, so it must come before they process anything.
        if (i % 32 == 0) {
            Formants f = call.formants(t);
            // Dividing the centre by a fixed number keeps the bandwidth constant as the formant
            // moves: 140 Hz here, so a centre of 1050 Hz gets a Q of 7.5.
            f1.set(Biquad::Kind::BandPass, f.f1, f.f1 / 140.0);
            f2.set(Biquad::Kind::BandPass, f.f2, f.f2 / 190.0);
            f3.set(Biquad::Kind::BandPass, f.f3, f.f3 / 260.0);
        }
        double f0 = call.pitch(t) * (1.0 + call.jitter * 8.0 * wobble.process(noise.white()));
        phase += kTwoPi * f0 / kRate;
        // Harmonics up to 7 kHz, falling off gently: a bright, buzzy source.
        const int harmonics = std::clamp(static_cast<int>(7000.0 / f0), 1, 63);
        double src = synth::harmonicSum(phase, weights, harmonics);
        // The half-rate sine weakens every other cycle, which sounds hoarse; at roughness 0.5 the
        // factor swings between 1 and 0.5. Wrapping phase at one turn would flip this sine's sign,
        // so it is left to grow.
        src *= 1.0 - call.roughness * 0.5 * (1.0 + std::sin(phase * 0.5));
        src += call.breath * 4.0 * noise.white();
        double y = f1.process(static_cast<float>(src)) +
                   0.75 * f2.process(static_cast<float>(src)) +
                   0.35 * f3.process(static_cast<float>(src));
        out[static_cast<std::size_t>(i)] = air.process(static_cast<float>(y * call.loudness(t)));
    }
    return out;
}

Buffer caw(int calls, double each, double gap, double pitch, double harsh, std::uint64_t seed) {
    // Two calls of 0.3 s with a gap of 0.1 s give 0.85 s, the last 0.05 s being spare. Call k
    // starts at k * (each + gap).
    Buffer out = synth::silence(calls * (each + gap) + 0.05);
    for (int k = 0; k < calls; ++k) {
        Call c;
        c.seconds = each;
        // Each further call is lower by 4% of the first one's pitch, so the third is at 92%.
        const double p = pitch * (1.0 - 0.04 * k);
        // "Kraa": a quick rise, then the pitch sags towards the end of the call.
        c.pitch = [p, each](double t) {
            double u = t / each;
            // The factor starts at 0.92, peaks near 1.055 a sixth of the way in and ends at 0.88.
            return p * (0.92 + 0.14 * std::min(1.0, u * 6.0) - 0.18 * u * u);
        };
        c.loudness = [each](double t) {
            double u = t / each;
            // The max keeps the base of pow from going negative, which would give NaN if t ran
            // past the end.
            return std::min(1.0, u * 14.0) * std::pow(std::max(0.0, 1.0 - u), 0.6);
        };
        c.formants = [each](double t) {
            double u = t / each;
            return Formants{1050.0 + 250.0 * std::sin(std::min(1.0, u * 3.0) * 1.5),
                            1750.0 + 150.0 * u, 2900.0};
        };
        c.breath = 0.06 + 0.05 * harsh;
        c.roughness = 0.25 + 0.5 * harsh;
        c.jitter = 0.008 + 0.012 * harsh;
        // A different seed per call keeps the repeats from sharing the same noise.
        Buffer one = formantCall(c, seed + static_cast<std::uint64_t>(k) * 7);
        synth::mixInto(out, one, static_cast<std::size_t>(synth::samplesFor(k * (each + gap))),
                       1.0);
    }
    return out;
}

// Four layers, crack, blast, thump and tail, filter the same noise sample, each with its own
// envelope and gain; the thump also has a sine. Drive scales their sum into the soft clipper, so
// raising it squashes the peaks as well as adding level.
Buffer gunshot(const Shot& s, std::uint64_t seed) {
    synth::Noise noise(seed);
    const int n = synth::samplesFor(s.seconds);
    Buffer out(static_cast<std::size_t>(n));
    Biquad crackFilter(Biquad::Kind::HighPass, s.crackHighPass, 0.7);
    Biquad tailFilter(Biquad::Kind::LowPass, s.tailLowPass, 0.7);
    Biquad thumpFilter(Biquad::Kind::LowPass, 900, 0.7);
    Biquad blastFilter(Biquad::Kind::BandPass, 1300, 0.7);
    Biquad soften(Biquad::Kind::LowPass, 8500, 0.7);  // takes the hiss off the crack
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float w = noise.white();
        double crack =
            crackFilter.process(w) * synth::attackDecay(t, 0.0008, s.crackDecay) * s.crackGain;
        double blast =
            blastFilter.process(w) * synth::attackDecay(t, 0.001, s.blastDecay) * s.blastGain;
        // The thump slides from thumpFrom towards thumpTo, a little faster than it fades, so the
        // drop is heard. thumpDecay must not be zero.
        double f = s.thumpTo + (s.thumpFrom - s.thumpTo) * std::exp(-t / (s.thumpDecay * 0.7));
        phase += kTwoPi * f / kRate;
        double thump = (std::sin(phase) + 0.3 * thumpFilter.process(w)) *
                       synth::attackDecay(t, 0.001, s.thumpDecay) * s.thumpGain;
        double tail =
            tailFilter.process(w) * synth::attackDecay(t, 0.004, s.tailDecay) * s.tailGain;
        out[static_cast<std::size_t>(i)] = soften.process(
            synth::softClip(static_cast<float>((crack + blast + thump + tail) * s.drive)));
    }
    if (s.room > 0) {
        synth::reverbMono(out, 0.6, 0.5, s.room, false);
    }
    // Comes after the reverb so that an echo still sounding at the end of the buffer is faded too.
    synth::fadeEdges(out, 0.0005, 0.02);
    return out;
}

namespace {

// Adds a sine partial that rises linearly over `attack` and then dies away with time constant
// `tau`, computed as a rotating, shrinking phasor (one complex multiply per sample).
void addPartial(Buffer& out, double freq, double gain, double attack, double tau, double phase) {
    // Partials close to half the sample rate are left out, as those beyond it would fold back as
    // false lower tones.
    if (freq >= kRate * 0.45) {
        return;
    }
    // Multiplying by r once per sample shrinks the phasor to 1/e after tau seconds.
    const double w = kTwoPi * freq / kRate, r = std::exp(-1.0 / (tau * kRate));
    const double stepRe = r * std::cos(w), stepIm = r * std::sin(w);
    double re = std::cos(phase), im = std::sin(phase);
    const double attackSamples = std::max(1.0, attack * kRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double rise = i < attackSamples ? i / attackSamples : 1.0;
        out[i] += static_cast<float>(gain * im * rise);
        // nr holds the new real part back because the next line still needs the old one.
        const double nr = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nr;
    }
}

}  // namespace

Buffer mallet(double freq, double seconds) {
    Buffer out = synth::silence(seconds);
    // Partials of a struck bar: the fundamental rings, the upper ones die away fast.
    const double ratios[4] = {1.0, 2.0, 3.92, 6.3};
    const double gains[4] = {1.0, 0.45, 0.24, 0.1};
    const double decays[4] = {0.9, 0.45, 0.2, 0.09};
    for (int p = 0; p < 4; ++p) {
        addPartial(out, freq * ratios[p], gains[p], 0.003, decays[p], 0.0);
    }
    // A short bright pluck at the start gives each note its edge.
    for (int h = 2; h <= 8; ++h) {
        // Using h as the starting phase too keeps these harmonics from all beginning in step.
        addPartial(out, freq * h, 0.4 / h, 0.002, 0.06, h);
    }
    synth::fadeEdges(out, 0.0, 0.05);
    return out;
}

Buffer pluckBass(double freq, double seconds) {
    Buffer out = synth::silence(seconds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double ph = kTwoPi * freq * t;
        // The overtones fade much sooner than the fundamental, so the note starts with some bite
        // and settles into a nearly pure sine.
        double v = std::sin(ph) + 0.25 * std::sin(2 * ph) * synth::decay(t, 0.12) +
                   0.1 * std::sin(3 * ph) * synth::decay(t, 0.06);
        out[i] = static_cast<float>(v * synth::attackDecay(t, 0.006, 0.45) *
                                    synth::envelope(t, 0.0, 0.06, seconds));
    }
    return out;
}

Buffer pad(const std::vector<double>& freqs, double seconds, double attack, double release) {
    Buffer out = synth::silence(seconds);
    Biquad lp(Biquad::Kind::LowPass, 3200, 0.6);
    double weights[9] = {0};
    for (int h = 1; h <= 8; ++h) {
        weights[h] = 1.0 / (h * 1.4);
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        // Nothing divides by the number of notes, so a larger chord comes out louder. The voices
        // lie 0.3% to either side: 220 Hz becomes 219.34 and 220.66, which beat slowly against
        // each other.
        for (double f : freqs) {
            // Two slightly detuned voices of eight harmonics each: a soft string-like tone.
            v += synth::harmonicSum(kTwoPi * f * 0.997 * t, weights, 8);
            v += synth::harmonicSum(kTwoPi * f * 1.003 * t + 1.0, weights, 8);
        }
        out[i] = lp.process(static_cast<float>(v * synth::envelope(t, attack, release, seconds)));
    }
    return out;
}

Buffer kick() {
    Buffer out = synth::silence(0.32);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch falls from 128 Hz towards 48 Hz and is near 77 Hz after 0.035 s.
        phase += kTwoPi * (48.0 + 80.0 * std::exp(-t / 0.035)) / kRate;
        out[i] = static_cast<float>(std::sin(phase) * synth::attackDecay(t, 0.002, 0.11));
    }
    synth::fadeEdges(out, 0.0, 0.02);
    return out;
}

Buffer shaker(std::uint64_t seed, double gain) {
    synth::Noise noise(seed);
    Buffer out = synth::silence(0.08);
    Biquad hp(Biquad::Kind::HighPass, 5500, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(hp.process(noise.white()) *
                                    synth::attackDecay(t, 0.006, 0.018) * gain);
    }
    return out;
}

Buffer snare(std::uint64_t seed) {
    synth::Noise noise(seed);
    Buffer out = synth::silence(0.25);
    Biquad bp(Biquad::Kind::BandPass, 2200, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double body = std::sin(kTwoPi * 185.0 * t) * synth::attackDecay(t, 0.001, 0.04);
        // The noise outlasts the 185 Hz body, 0.07 against 0.04, so the hit ends in rattle.
        double rattle = bp.process(noise.white()) * synth::attackDecay(t, 0.001, 0.07);
        out[i] = static_cast<float>(0.5 * body + 1.2 * rattle);
    }
    synth::fadeEdges(out, 0.0, 0.02);
    return out;
}

Buffer bell(double freq, double seconds) {
    Buffer out = synth::silence(seconds);
    // The hum, prime, tierce, quint and nominal of a tuned bell, with their own decays.
    const double ratios[6] = {0.5, 1.0, 1.19, 1.5, 2.0, 2.51};
    const double gains[6] = {0.5, 1.0, 0.6, 0.35, 0.45, 0.2};
    const double decays[6] = {3.5, 2.2, 1.6, 1.1, 0.9, 0.5};
    for (int p = 0; p < 6; ++p) {
        // freq is the second partial; the longest-ringing one lies an octave below it, so 440 Hz
        // also sounds 220 Hz.
        addPartial(out, freq * ratios[p], gains[p], 0.002, decays[p], p);
    }
    synth::fadeEdges(out, 0.0, 0.3);
    return out;
}

Buffer wingBeat(std::uint64_t seed, double size) {
    synth::Noise noise(seed);
    Buffer out = synth::silence(0.09 * size);
    // A larger size gives a longer, deeper beat: size 2 lasts 0.18 s around 260 Hz. Size must be
    // above zero.
    Biquad bp(Biquad::Kind::BandPass, 520.0 / size, 0.9);
    const double len = 0.09 * size;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Half a sine over the whole length starts and ends at zero, so no edge fade is needed;
        // squaring it below softens both ends further.
        double shape = std::sin(synth::kTwoPi * 0.5 * t / len);
        out[i] = static_cast<float>(bp.process(noise.white()) * shape * shape);
    }
    return out;
}

}  // namespace voices
