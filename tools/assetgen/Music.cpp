// The two stereo loops: the menu tune and the ambience of a round.

#include <cmath>

#include "Sounds.h"
#include "Voices.h"

using synth::Buffer;
using synth::kTwoPi;

namespace {

// Adds a mono voice into the stereo pair at time t, panned (-1 left .. 1 right), wrapping past
// the end of the loop to its start.
void place(Buffer& left, Buffer& right, const Buffer& voice, double t, double gain, double pan) {
    // Maps pan to an angle from 0 to a quarter turn, so the squared gains keep a constant sum. At
    // pan 0 both sides get gain * 0.707 * 1.41, about the plain gain; at -1 the left gets 1.41
    // times the gain and the right nothing.
    const double angle = (pan + 1.0) * kTwoPi / 8.0;
    const auto at = static_cast<std::size_t>(synth::samplesFor(t));
    synth::mixInto(left, voice, at, gain * std::cos(angle) * 1.41, true);
    synth::mixInto(right, voice, at, gain * std::sin(angle) * 1.41, true);
}

// Brings a voice to a common level before placing, so that the gains given to place compare
// directly between instruments.
Buffer normalised(Buffer b) {
    synth::normalise(b, 1.0);
    return b;
}

// Adds a circular stereo reverb of the pair into itself.
void addRoom(Buffer& left, Buffer& right, double room, double wet) {
    // The mono send is complete before any reverb is added back, so the wet signal does not feed
    // itself. Both channels must have the same length.
    Buffer send(left.size());
    for (std::size_t i = 0; i < send.size(); ++i) {
        send[i] = 0.5f * (left[i] + right[i]);
    }
    Buffer wl, wr;
    synth::reverb(send, wl, wr, room, 0.5, wet, 0.0, true);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] += wl[i];
        right[i] += wr[i];
    }
}

SoundAsset stereo(const std::string& name, Buffer left, Buffer right, double peak) {
    // Both channels go in together so that they turn by the same amount and stay aligned. Moving
    // the start is harmless because the material is already a cycle, which is also why this comes
    // after all mixing and reverb.
    synth::rotateToQuietCrossing({&left, &right}, 0.03);
    synth::normalise({&left, &right}, peak);
    SoundAsset s;
    s.name = name;
    s.loops = true;
    s.channels.push_back(std::move(left));
    s.channels.push_back(std::move(right));
    return s;
}

}  // namespace

SoundAsset makeMenuMusic() {
    // Twelve bars in A minor at 100 beats a minute: a mallet tune over a soft pad, a plucked
    // bass and light drums. 28.8 seconds, mixed as a cycle.
    const double eighth = 0.3, bar = 8 * eighth, lead = 0.02;
    const int bars = 12;
    Buffer left = synth::silence(bars * bar), right = synth::silence(bars * bar);

    struct Chord {
        int bass;
        std::vector<int> pad;
    };
    const Chord am{45, {57, 60, 64}}, f{41, {53, 57, 60}}, c{48, {55, 60, 64}}, g{43, {55, 59, 62}},
        e{40, {56, 59, 64}}, em{40, {55, 59, 64}};
    // Chords and tune are both indexed by bar, so they must be changed together. The lengths in
    // each tune bar add up to 8 eighths.
    const Chord chords[bars] = {am, f, c, g, am, f, c, e, f, g, em, am};
    // The tune, bar by bar: (note, length in eighths); note 0 is a rest.
    const std::vector<std::pair<int, int>> tune[bars] = {
        {{76, 2}, {69, 1}, {72, 1}, {76, 2}, {74, 1}, {72, 1}},
        {{72, 2}, {69, 1}, {77, 1}, {76, 2}, {72, 2}},
        {{67, 2}, {72, 1}, {76, 1}, {79, 2}, {76, 1}, {74, 1}},
        {{74, 3}, {71, 1}, {67, 2}, {71, 1}, {74, 1}},
        {{76, 2}, {81, 1}, {79, 1}, {76, 2}, {72, 1}, {74, 1}},
        {{72, 2}, {77, 1}, {76, 1}, {72, 2}, {69, 2}},
        {{76, 1}, {74, 1}, {72, 1}, {74, 1}, {76, 2}, {79, 2}},
        {{76, 3}, {74, 1}, {71, 2}, {68, 2}},
        {{81, 2}, {79, 1}, {77, 1}, {76, 2}, {72, 2}},
        {{71, 2}, {74, 1}, {79, 1}, {77, 2}, {74, 2}},
        {{76, 2}, {79, 1}, {83, 1}, {81, 2}, {79, 1}, {76, 1}},
        {{81, 4}, {76, 2}, {69, 2}},
    };
    const Buffer kick = normalised(voices::kick());
    for (int b = 0; b < bars; ++b) {
        const double t0 = lead + b * bar;
        const Chord& ch = chords[b];
        std::vector<double> padHz;
        for (int n : ch.pad) {
            padHz.push_back(synth::midiToHz(n));
        }
        // The pad lasts 3.0 s against a bar of 2.4 s and starts 0.1 s early, so neighbouring
        // chords overlap by 0.6 s. The same voice is placed twice, left and right of centre, at
        // different levels.
        Buffer padVoice = normalised(voices::pad(padHz, bar + 0.6, 0.35, 0.6));
        place(left, right, padVoice, t0 - 0.1, 0.16, -0.35);
        place(left, right, padVoice, t0 - 0.1, 0.12, 0.45);
        const double root = synth::midiToHz(ch.bass);
        // Pairs of start, in eighths from the bar line, and length in seconds.
        const std::pair<int, double> bassLine[4] = {{0, 0.8}, {3, 0.5}, {4, 0.7}, {6, 0.6}};
        for (auto [slot, len] : bassLine) {
            // Slot 3 jumps up an octave and slot 4 a fifth; the others play the root. For bass
            // note 45, at 110 Hz, the bar goes 110, 220, 165, 110.
            double hz = slot == 3 ? root * 2 : (slot == 4 ? root * 1.5 : root);
            place(left, right, normalised(voices::pluckBass(hz, len)), t0 + slot * eighth, 0.42,
                  0.0);
        }
        // The tune's clock restarts at each bar line, so a bar of the wrong length could not shift
        // the ones after it. A rest moves the clock without placing a voice.
        double at = t0;
        for (auto [note, len] : tune[b]) {
            if (note > 0) {
                // The extra half second lets a note ring into the next one.
                Buffer m = normalised(voices::mallet(synth::midiToHz(note), len * eighth + 0.5));
                place(left, right, m, at, 0.34, 0.25);
                // A quiet echo an octave down in the last four bars.
                if (b >= 8) {
                    place(
                        left, right,
                        normalised(voices::mallet(synth::midiToHz(note - 12), len * eighth + 0.4)),
                        at + 0.01, 0.12, -0.4);
                }
            }
            at += len * eighth;
        }
        place(left, right, kick, t0, 0.4, 0.0);
        place(left, right, kick, t0 + 4 * eighth, 0.36, 0.0);
        // Every second bar gets an extra kick one eighth after the third beat.
        if (b % 2 == 1) {
            place(left, right, kick, t0 + 5 * eighth, 0.3, 0.0);
        }
        for (int k = 0; k < 8; ++k) {
            // Each hit has its own seed, 3000 to 3095 over the tune, so repeated hits need not
            // share the same noise. Off-beat eighths are the louder ones.
            place(left, right,
                  normalised(voices::shaker(3000 + static_cast<std::uint64_t>(b * 8 + k), 1.0)),
                  t0 + k * eighth, k % 2 == 1 ? 0.2 : 0.11, -0.5);
        }
        // Snares fall on beats two and four, with seed ranges 4000 to 4011 and 4100 to 4111 that
        // do not meet.
        place(left, right, normalised(voices::snare(4000 + static_cast<std::uint64_t>(b))),
              t0 + 2 * eighth, 0.12, 0.15);
        place(left, right, normalised(voices::snare(4100 + static_cast<std::uint64_t>(b))),
              t0 + 6 * eighth, 0.14, 0.15);
    }
    addRoom(left, right, 0.75, 0.3);
    return stereo("Menu.ogg", std::move(left), std::move(right), 0.62);
}

SoundAsset makeAmbience() {
    // 24 seconds of evening in town: wind, a low drone, a few far-off mallet notes, a church
    // bell and distant crows. Every steady part repeats a whole number of times in 24 s.
    const double length = 24.0;
    Buffer left = synth::silence(length), right = synth::silence(length);
    const std::size_t n = left.size();
    // Separate seeds give each side its own wind. The noise is stored first so that both filter
    // passes below hear the same samples.
    synth::Noise windL(71), windR(72);
    Buffer noiseL(n), noiseR(n);
    for (std::size_t i = 0; i < n; ++i) {
        noiseL[i] = windL.pink();
        noiseR[i] = windR.pink();
    }
    synth::Biquad bl, br;
    for (int pass = 0; pass < 2; ++pass) {  // the first pass settles the filters for the cycle
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / synth::kRate, u = t / length;
            // The filter centres drift slowly, so updating them every 64 samples is enough. The
            // sweeps use whole multiples of u and so meet at the loop point; the left centre stays
            // within 110 to 730 Hz.
            if (i % 64 == 0) {
                bl.set(synth::Biquad::Kind::BandPass,
                       420 + 220 * std::sin(kTwoPi * u) + 90 * std::sin(kTwoPi * 3 * u), 0.9);
                br.set(synth::Biquad::Kind::BandPass,
                       460 + 200 * std::sin(kTwoPi * u + 2.0) + 80 * std::sin(kTwoPi * 2 * u), 0.9);
            }
            // The swings sum to 0.45 at most, so the gust level stays between 0.1 and 1.0.
            double gust =
                0.55 + 0.3 * std::sin(kTwoPi * 2 * u + 0.5) + 0.15 * std::sin(kTwoPi * 5 * u);
            float wl = bl.process(noiseL[i]), wr = br.process(noiseR[i]);
            if (pass == 1) {
                // Over 24 s the tones make 2640, 3960 and 5280 full cycles, so they join without a
                // click. A new frequency must also give a whole number.
                double drone =
                    0.22 * std::sin(kTwoPi * 110 * t) * (0.7 + 0.3 * std::sin(kTwoPi * u)) +
                    0.14 * std::sin(kTwoPi * 165 * t) * (0.6 + 0.4 * std::sin(kTwoPi * 2 * u + 1)) +
                    0.08 * std::sin(kTwoPi * 220 * t) * (0.5 + 0.5 * std::sin(kTwoPi * 3 * u + 2));
                // This assigns rather than adds, so the wind and drone must be laid before any
                // voice is placed.
                left[i] = static_cast<float>(wl * gust * 1.6 + drone);
                right[i] = static_cast<float>(wr * gust * 1.6 + drone * 0.9);
            }
        }
    }
    const int notes[8] = {69, 72, 76, 74, 81, 79, 76, 72};
    for (int k = 0; k < 8; ++k) {
        // Notes start every 3 s from 1 s to 22 s, alternating left and right. The tail of the last
        // may cross the loop end and wraps round.
        place(left, right, normalised(voices::mallet(synth::midiToHz(notes[k]), 2.2)),
              1.0 + k * 3.0, 0.07, k % 2 == 0 ? -0.5 : 0.5);
    }
    place(left, right, normalised(voices::bell(196.0, 6.0)), 5.0, 0.16, -0.2);
    // The second, softer stroke comes 2.2 s after the first, within the 6 s asked for that bell.
    place(left, right, normalised(voices::bell(196.0, 6.0)), 7.2, 0.12, -0.2);
    synth::Biquad far(synth::Biquad::Kind::LowPass, 2200, 0.7);
    for (auto [t, seed, pan] : {std::tuple{11.0, 81, 0.7}, std::tuple{18.5, 82, -0.6}}) {
        Buffer c = voices::caw(2, 0.28, 0.1, 540, 0.3, static_cast<std::uint64_t>(seed));
        for (float& v : c) {
            // Cutting the highs makes the crows sound distant. Normalising comes after the filter,
            // so the level lost in it does not alter the mix.
            v = far.process(v);
        }
        place(left, right, normalised(c), t, 0.1, pan);
    }
    addRoom(left, right, 0.85, 0.45);
    return stereo("AmbientBackground.ogg", std::move(left), std::move(right), 0.5);
}
