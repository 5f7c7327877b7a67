#pragma once
// Synthesised voices and instruments, each returning a mono buffer at 44.1 kHz.

#include <cstdint>
#include <functional>
#include <vector>

#include "Synth.h"

namespace voices {

// A voiced call: a bright harmonic source at a gliding pitch, shaped by three band-pass
// formants (the mouth and throat), with breath noise and a rough, growling edge. Crows, cats.
struct Formants {
    double f1, f2, f3;
};
struct Call {
    double seconds = 0.4;
    std::function<double(double)> pitch;       // fundamental in Hz at time t
    std::function<double(double)> loudness;    // 0..1 at time t
    std::function<Formants(double)> formants;  // at time t
    double breath = 0.05;                      // noise mixed into the source
    double roughness = 0.3;                    // depth of the half-pitch flutter
    double jitter = 0.01;                      // random pitch wobble, as a fraction
};
synth::Buffer formantCall(const Call& call, std::uint64_t seed);

// Crow caws: `calls` "kraa"s in a row of `each` seconds with `gap` between them, fundamental
// near `pitch` Hz; `harsh` in [0, 1] makes the caw rougher.
synth::Buffer caw(int calls, double each, double gap, double pitch, double harsh,
                  std::uint64_t seed);

// A gunshot: a bright crack, the mid-range blast of the powder, a falling thump of the body and
// a noisy tail.
struct Shot {
    double seconds = 0.6;
    double crackDecay = 0.03;    // seconds
    double crackHighPass = 900;  // Hz
    double crackGain = 2.0;
    double blastDecay = 0.05, blastGain = 1.3;
    double thumpFrom = 200, thumpTo = 60, thumpDecay = 0.06, thumpGain = 0.8;
    double tailDecay = 0.2, tailGain = 0.25, tailLowPass = 1400;
    double drive = 1.6;  // saturation into the soft clipper
    double room = 0.0;   // reverb wet amount (0 none)
};
synth::Buffer gunshot(const Shot& shot, std::uint64_t seed);

// Instruments of the music.
synth::Buffer mallet(double freq, double seconds);     // woody, bell-like lead
synth::Buffer pluckBass(double freq, double seconds);  // soft round bass
synth::Buffer pad(const std::vector<double>& freqs, double seconds, double attack,
                  double release);  // warm sustained chord
synth::Buffer kick();
synth::Buffer shaker(std::uint64_t seed, double gain);
synth::Buffer snare(std::uint64_t seed);
synth::Buffer bell(double freq, double seconds);  // church bell, inharmonic

// One wing beat: a soft, low whoosh of air.
synth::Buffer wingBeat(std::uint64_t seed, double size);

}  // namespace voices
