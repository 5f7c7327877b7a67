/*
 * Synthesises the sound effects sample by sample and gathers them, after the music and ambience,
 * into one list of named assets. An effect function layers oscillators, filtered noise or
 * ready-made voices into a buffer and shapes them with envelopes. Noise is seeded with fixed
 * numbers, so a rebuild draws the same values. mono then settles the final level, so gains inside
 * an effect balance its layers, or drive a soft clip, rather than set its loudness. The looping
 * effects are rotated to a quiet cut before mono wraps them.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>

#include "Geometry.h"
#include "Voices.h"

using synth::Biquad;
using synth::Buffer;
using synth::kRate;
using synth::kTwoPi;

namespace {

// Peak level of the effects before encoding; the encoder's small overshoot stays well below
// full scale.
constexpr double kPeak = 0.84;

// Takes the buffer by value, so normalising changes this copy and not a buffer the caller still
// holds. The loops argument is only recorded; the buffer must already be a cycle.
SoundAsset mono(const std::string& name, Buffer b, double peak = kPeak, bool loops = false) {
    synth::normalise(b, peak);
    SoundAsset s;
    s.name = name;
    s.loops = loops;
    s.channels.push_back(std::move(b));
    return s;
}

Buffer click() {
    synth::Noise noise(2);
    Buffer out = synth::silence(0.04);
    Biquad bp(Biquad::Kind::BandPass, 3200, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A filtered noise tick with a 3 ms decay sits on a 1750 Hz tone with 6 ms, so the tone is
        // what lingers.
        double tick = bp.process(noise.white()) * synth::attackDecay(t, 0.0004, 0.003);
        double tone = std::sin(kTwoPi * 1750 * t) * synth::attackDecay(t, 0.0005, 0.006);
        out[i] = static_cast<float>(tick * 1.5 + tone * 0.5);
    }
    synth::fadeEdges(out, 0.0003, 0.01);
    return out;
}

Buffer bowShoot() {
    synth::Noise noise(5);
    Buffer out = synth::silence(0.6);
    Biquad whoosh(Biquad::Kind::BandPass, 1500, 0.8);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The string: a low twang whose pitch settles as it stops vibrating.
        double f = 118.0 * (1.0 + 0.12 * std::exp(-t / 0.03));
        // The phase is accumulated because f changes: it starts at 118 * 1.12 = 132 Hz and settles
        // at 118. Multiplying a changing f by t would bend the pitch differently. The overtones
        // use multiples of the same phase and so stay locked to it.
        phase += kTwoPi * f / kRate;
        double string = (std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase)) *
                        synth::attackDecay(t, 0.002, 0.12);
        double slap = noise.white() * synth::attackDecay(t, 0.0005, 0.006);
        whoosh.set(Biquad::Kind::BandPass, 900 + 1800 * std::exp(-t / 0.15), 0.8);
        double air = whoosh.process(noise.white()) * synth::envelope(t, 0.03, 0.25, 0.35);
        out[i] = static_cast<float>(string * 0.8 + slap * 0.5 + air * 0.6);
    }
    synth::fadeEdges(out, 0.0005, 0.03);
    return out;
}

Buffer bowHit() {
    synth::Noise noise(6);
    Buffer out = synth::silence(0.35);
    Biquad thud(Biquad::Kind::LowPass, 1400, 0.7), wood(Biquad::Kind::BandPass, 640, 6.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * (70.0 + 80.0 * std::exp(-t / 0.02)) / kRate;
        // One noise value feeds both filters; a second draw would also shift the sequence for
        // every later sample.
        float w = noise.white();
        double v = std::sin(phase) * synth::attackDecay(t, 0.001, 0.07) +
                   thud.process(w) * synth::attackDecay(t, 0.0005, 0.025) * 0.8 +
                   wood.process(w) * synth::attackDecay(t, 0.0005, 0.06) * 3.0;
        out[i] = synth::softClip(static_cast<float>(v * 1.3));
    }
    synth::fadeEdges(out, 0.0005, 0.03);
    return out;
}

Buffer catShoot() {
    // A catapult spring's boing, then a startled meow.
    Buffer out = synth::silence(1.05);
    double phase = 0.0;
    // The spring fills only the first 0.5 s of the 1.05 s buffer, gliding from 480 Hz towards 260
    // with a 17 Hz wobble of 6 percent.
    for (std::size_t i = 0; i < static_cast<std::size_t>(synth::samplesFor(0.5)); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double f = 260.0 + 220.0 * std::exp(-t / 0.12);
        phase += kTwoPi * f * (1.0 + 0.06 * std::sin(kTwoPi * 17.0 * t)) / kRate;
        out[i] += static_cast<float>(std::sin(phase) * synth::attackDecay(t, 0.002, 0.16) * 0.7);
    }
    voices::Call meow;
    meow.seconds = 0.62;
    // Rises from 520 Hz to 780 about halfway through and ends near 557, because the sine's
    // argument stops at 3.0, just short of pi.
    meow.pitch = [](double t) { return 520.0 + 260.0 * std::sin(std::min(1.0, t / 0.62) * 3.0); };
    meow.loudness = [](double t) { return synth::envelope(t, 0.06, 0.22, 0.62); };
    meow.formants = [](double t) {
        // The first formant reaches 850 at u = 0.4 and, from u = 0.6, falls to 670 at the end; the
        // second drops from 2300 to 1300 by u = 0.625 and ends at 1100.
        double u = t / 0.62;  // "m-e-ow": from i through a to u
        return voices::Formants{
            lerp(380, 850, std::min(1.0, u * 2.5)) - 450 * std::max(0.0, u - 0.6),
            lerp(2300, 1300, std::min(1.0, u * 1.6)) - 500 * std::max(0.0, u - 0.6), 3000};
    };
    meow.roughness = 0.1;
    meow.breath = 0.04;
    // The meow enters at 0.3 s, over the spring's last 0.2 s, and its 0.62 s end at 0.92, inside
    // the buffer.
    synth::mixInto(out, voices::formantCall(meow, 9),
                   static_cast<std::size_t>(synth::samplesFor(0.3)), 1.1);
    synth::fadeEdges(out, 0.001, 0.03);
    return out;
}

Buffer catHit() {
    // A short screech and the thump of the landing.
    Buffer out = synth::silence(0.9);
    voices::Call screech;
    screech.seconds = 0.42;
    screech.pitch = [](double t) { return 880.0 + 240.0 * std::sin(t / 0.42 * 3.1) - 200 * t; };
    screech.loudness = [](double t) { return synth::envelope(t, 0.015, 0.15, 0.42); };
    screech.formants = [](double) { return voices::Formants{1100, 2000, 3200}; };
    screech.roughness = 0.55;
    screech.breath = 0.12;
    screech.jitter = 0.03;
    synth::mixInto(out, voices::formantCall(screech, 10), 0, 0.9);
    voices::Shot thump;
    thump.seconds = 0.4;
    thump.crackDecay = 0.004;
    thump.crackHighPass = 2500;
    thump.thumpFrom = 150;
    thump.thumpTo = 55;
    thump.thumpDecay = 0.09;
    thump.tailGain = 0.15;
    thump.drive = 1.2;
    synth::mixInto(out, voices::gunshot(thump, 11),
                   static_cast<std::size_t>(synth::samplesFor(0.42)), 0.8);
    synth::fadeEdges(out, 0.001, 0.03);
    return out;
}

// The minigun's motor: harmonics of `freq(t)` with a throb; `cycle` keeps every frequency a
// whole number of periods in the buffer, so it loops.
Buffer motor(double seconds, const std::function<double(double)>& freq,
             const std::function<double(double)>& level, std::uint64_t seed, bool cycle) {
    synth::Noise noise(seed);
    Buffer out = synth::silence(seconds);
    Biquad hiss(Biquad::Kind::BandPass, 1800, 1.5);
    double phase = 0.0;
    // The flag changes only the number of passes; whole periods must come from the arguments. In
    // the 1.0 s background loop, 120 Hz makes 120 periods and the fixed 8 Hz throb makes 8.
    const int passes = cycle ? 2 : 1;  // a first pass settles the filter for a seamless cycle
    for (int pass = 0; pass < passes; ++pass) {
        phase = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += kTwoPi * freq(t) / kRate;
            double v = 0.6 * std::sin(phase) + 0.3 * std::sin(2 * phase) +
                       0.22 * std::sin(3 * phase) + 0.1 * std::sin(5 * phase);
            v *= 0.85 + 0.15 * std::sin(kTwoPi * 8.0 * t);
            double h = hiss.process(noise.white()) * 0.12;
            if (pass == passes - 1) {
                out[i] = static_cast<float>((v + h) * level(t));
            }
        }
    }
    return out;
}

Buffer minigunRelease() {
    // Starts at 25 + 95 = 120 Hz, the steady pitch of the background loop, so the slowing motor
    // takes over from it without a jump in pitch.
    Buffer out = motor(
        1.7, [](double t) { return 25.0 + 95.0 * std::exp(-t / 0.45); },
        [](double t) { return synth::envelope(t, 0.0, 1.2, 1.7) * std::exp(-t / 0.9); }, 12, false);
    // The barrels clicking round, slower and slower.
    double t = 0.0, gap = 0.05;
    // Gaps grow by 22 percent: ticks fall at 0, 0.05, 0.111, 0.185 s and so on, ten in all, the
    // last near 1.13 s. The time in milliseconds serves as the seed, so each tick gets different
    // noise.
    while (t < 1.4) {
        voices::Shot tick;
        tick.seconds = 0.03;
        tick.crackDecay = 0.003;
        tick.crackHighPass = 2000;
        tick.thumpGain = 0.1;
        tick.tailGain = 0.0;
        synth::mixInto(out, voices::gunshot(tick, static_cast<std::uint64_t>(t * 1000)),
                       static_cast<std::size_t>(synth::samplesFor(t)), 0.25 * std::exp(-t / 0.6));
        t += gap;
        gap *= 1.22;
    }
    synth::fadeEdges(out, 0.002, 0.05);
    return out;
}

Buffer minigunShoot() {
    // Ten shots in half a second, mixed as a cycle: the loop is the gun firing on and on.
    Buffer out = synth::silence(0.5);
    for (int k = 0; k < 10; ++k) {
        // Each shot dies away within the 50 ms before the next, leaving a quiet gap where the
        // loop is cut.
        voices::Shot s;
        s.seconds = 0.09;
        s.crackDecay = 0.006;
        s.blastDecay = 0.008;
        s.thumpFrom = 220;
        s.thumpTo = 90;
        s.thumpDecay = 0.015;
        s.tailDecay = 0.015;
        s.tailGain = 0.2;
        s.drive = 1.8;
        // Shots last 0.09 s but start 0.05 s apart, so they overlap. The tenth starts at 0.45 s
        // and would run to 0.54, past the end; the final true asks for the excess to be mixed
        // round to the start.
        synth::mixInto(out, voices::gunshot(s, 130 + static_cast<std::uint64_t>(k)),
                       static_cast<std::size_t>(k * synth::samplesFor(0.05)), 1.0, true);
    }
    // No edge fade here: it would put a dip into each turn of the loop.
    return out;
}

Buffer rocketLaunch() {
    synth::Noise noise(14);
    Buffer out = synth::silence(1.7);
    Biquad sweep(Biquad::Kind::BandPass, 400, 0.7), rumble(Biquad::Kind::LowPass, 180, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Retuning every 32 samples saves work and is frequent enough for a slow sweep. The centre
        // climbs from 350 Hz to about 1545 near 0.7 s, then sinks.
        if (i % 32 == 0) {
            sweep.set(Biquad::Kind::BandPass,
                      350 + 1900 * (1 - std::exp(-t / 0.35)) * std::exp(-t / 2.2), 0.7);
        }
        float w = noise.white();
        double roar = sweep.process(w) * synth::envelope(t, 0.05, 1.1, 1.7);
        double low = rumble.process(w) * synth::attackDecay(t, 0.01, 0.4) * 3.0;
        double pop = std::sin(kTwoPi * (60 + 60 * std::exp(-t / 0.02)) * t) *
                     synth::attackDecay(t, 0.001, 0.05);
        // A random click has a chance of 1 in 500 per sample at first, fading with time. The extra
        // noise value is drawn only on a hit, but the fixed seed still makes the result
        // repeatable.
        double crackle =
            noise.rng().uniform() < 0.002 * std::exp(-t / 0.6) ? noise.white() * 2.0 : 0.0;
        out[i] = synth::softClip(static_cast<float>(roar * 1.4 + low + pop * 0.8 + crackle));
    }
    synth::fadeEdges(out, 0.001, 0.05);
    return out;
}

Buffer ionHum() {
    synth::Noise noise(15);
    Buffer out = synth::silence(1.0);
    const int passes = 2;
    Biquad buzz(Biquad::Kind::BandPass, 2400, 3.0);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Every frequency, the modulators at 2, 4 and 6 Hz included, is a whole number of
            // hertz, so each completes whole periods in the 1.0 s buffer and meets its own start.
            // A value such as 100.5 would click at the loop.
            double hum = 0.6 * std::sin(kTwoPi * 100 * t) + 0.35 * std::sin(kTwoPi * 200 * t) +
                         0.25 * std::sin(kTwoPi * 300 * t) + 0.12 * std::sin(kTwoPi * 500 * t);
            double whine = 0.12 * std::sin(kTwoPi * 1200 * t + 2.0 * std::sin(kTwoPi * 4 * t));
            double fizz =
                buzz.process(noise.white()) * (0.5 + 0.5 * std::sin(kTwoPi * 6 * t)) * 0.3;
            if (pass == passes - 1) {
                out[i] = static_cast<float>((hum + whine + fizz) *
                                            (0.9 + 0.1 * std::sin(kTwoPi * 2 * t)));
            }
        }
    }
    return out;
}

Buffer ionShoot() {
    Buffer out = synth::silence(1.5);
    double phase = 0.0, modPhase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A falling FM zap over a deep sub tone.
        double f = 60.0 + 840.0 * std::exp(-t / 0.12);
        modPhase += kTwoPi * f * 0.5 / kRate;
        phase += kTwoPi * f / kRate + (5.0 * std::exp(-t / 0.2) + 0.8) * 0.02 * std::cos(modPhase);
        // The modulation depth shrinks from 4.6 towards 0.6, so the zap starts harsh and ends
        // closer to a plain tone.
        double zap = std::sin(phase + (4.0 * std::exp(-t / 0.25) + 0.6) * std::sin(modPhase));
        double sub = std::sin(kTwoPi * 52.0 * t) * synth::attackDecay(t, 0.01, 0.5);
        out[i] = static_cast<float>(zap * synth::attackDecay(t, 0.003, 0.35) * 0.7 + sub * 0.6);
    }
    synth::reverbMono(out, 0.7, 0.4, 0.35, false);
    // The fade comes after the reverb, whose tail would otherwise be cut off sharply at the end of
    // the buffer.
    synth::fadeEdges(out, 0.001, 0.08);
    return out;
}

Buffer nuclear() {
    synth::Noise noise(17);
    Buffer out = synth::silence(6.5);
    Biquad blast(Biquad::Kind::LowPass, 3000, 0.7), rumble(Biquad::Kind::LowPass, 140, 0.8);
    synth::OnePole slow(0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 64 == 0) {
            blast.set(Biquad::Kind::LowPass, 300 + 2700 * std::exp(-t / 0.4), 0.7);
        }
        float w = noise.white();
        double boom = blast.process(w) * synth::attackDecay(t, 0.004, 0.45) * 1.6;
        // Slowly filtered noise wobbles the rumble's level about 0.6 + 0.8 * 0.5 = 1.0, so the
        // roll swells unevenly.
        double roll = rumble.process(w) * (0.6 + 0.8 * (slow.process(noise.white()) * 6.0 + 0.5)) *
                      synth::attackDecay(t, 0.3, 2.2) * 5.0;
        double sub = std::sin(kTwoPi * (32 + 30 * std::exp(-t / 0.3)) * t) *
                     synth::attackDecay(t, 0.01, 0.9);
        out[i] = synth::softClip(static_cast<float>(boom + roll + sub * 0.8));
    }
    synth::reverbMono(out, 0.85, 0.6, 0.4, false);
    synth::fadeEdges(out, 0.002, 0.6);
    return out;
}

Buffer swoosh() {
    synth::Noise noise(18);
    Buffer out = synth::silence(1.5);
    Biquad bp(Biquad::Kind::BandPass, 300, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double u = t / 1.5;
        if (i % 32 == 0) {
            // kTwoPi * 0.5 * u runs from 0 to pi, half a sine: the band goes from 250 Hz up to
            // 1950 at 0.75 s and back.
            bp.set(Biquad::Kind::BandPass, 250 + 1700 * std::sin(kTwoPi * 0.5 * u), 1.2);
        }
        // The squared half sine is zero at both ends, so this effect needs no edge fade.
        double shape = std::pow(std::sin(kTwoPi * 0.5 * u), 2.0);
        out[i] = static_cast<float>(bp.process(noise.pink()) * shape);
    }
    return out;
}

Buffer crowsFlyAway() {
    Buffer out = synth::silence(3.0);
    Rng rng(19);
    // A dozen crows taking off, each beating its wings a little faster as it climbs away.
    for (int bird = 0; bird < 12; ++bird) {
        // All birds draw from one generator, so changing their number or the order of draws alters
        // everything after, the calls below included.
        double t = rng.range(0.0, 0.35);
        double rate = rng.range(5.5, 7.5);
        double size = rng.range(0.8, 1.25);
        while (t < 2.7) {
            double far = std::exp(-t / 0.9);
            // Seeds of different birds are 1000 apart while t * 100 stays under 270, so no two
            // birds share one.
            synth::mixInto(
                out, voices::wingBeat(static_cast<std::uint64_t>(bird * 1000 + t * 100), size),
                static_cast<std::size_t>(synth::samplesFor(t)), 0.35 * far);
            t += 1.0 / rate;
            rate *= 1.02;
        }
    }
    for (int k = 0; k < 5; ++k) {
        Buffer c = voices::caw(1 + k % 2, 0.26, 0.08, rng.range(480, 620), 0.4,
                               190 + static_cast<std::uint64_t>(k));
        synth::mixInto(out, c, static_cast<std::size_t>(synth::samplesFor(rng.range(0.05, 1.6))),
                       0.35 * std::exp(-k * 0.15));
    }
    synth::reverbMono(out, 0.7, 0.5, 0.3, false);
    synth::fadeEdges(out, 0.002, 0.4);
    return out;
}

Buffer poof() {
    synth::Noise noise(20);
    Buffer out = synth::silence(0.5);
    Biquad lp(Biquad::Kind::LowPass, 1800, 0.6);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double puff = lp.process(noise.pink()) * synth::attackDecay(t, 0.008, 0.12);
        double thump = std::sin(kTwoPi * 110 * t) * synth::attackDecay(t, 0.004, 0.05);
        out[i] = static_cast<float>(puff * 2.5 + thump * 0.3);
    }
    synth::fadeEdges(out, 0.001, 0.05);
    return out;
}

}  // namespace

std::vector<SoundAsset> makeSounds() {
    std::vector<SoundAsset> s;
    s.push_back(makeMenuMusic());
    s.push_back(makeAmbience());
    s.push_back(mono("Click.ogg", click(), 0.6));

    // Only room is set, so the pistol otherwise sounds as the Shot defaults make it; the guns
    // below override more.
    voices::Shot pistol;
    pistol.room = 0.12;
    s.push_back(mono("Pistol.ogg", voices::gunshot(pistol, 3)));
    voices::Shot rifle;
    rifle.seconds = 1.4;
    rifle.crackDecay = 0.022;
    rifle.crackHighPass = 1400;
    rifle.thumpFrom = 260;
    rifle.thumpTo = 55;
    rifle.thumpDecay = 0.08;
    rifle.tailDecay = 0.45;
    rifle.tailGain = 0.3;
    rifle.room = 0.45;
    s.push_back(mono("Rifle.ogg", voices::gunshot(rifle, 4)));
    s.push_back(mono("BowShoot.ogg", bowShoot(), 0.75));
    s.push_back(mono("BowHit.ogg", bowHit(), 0.8));
    voices::Shot shotgun;
    shotgun.seconds = 1.3;
    shotgun.crackDecay = 0.07;
    shotgun.crackHighPass = 500;
    shotgun.thumpFrom = 150;
    shotgun.thumpTo = 42;
    shotgun.thumpDecay = 0.16;
    shotgun.thumpGain = 1.1;
    shotgun.tailDecay = 0.35;
    shotgun.tailGain = 0.45;
    shotgun.tailLowPass = 900;
    shotgun.drive = 2.2;
    shotgun.room = 0.35;
    s.push_back(mono("Shotgun.ogg", voices::gunshot(shotgun, 7)));
    voices::Shot assault;
    assault.seconds = 0.24;
    assault.crackDecay = 0.018;
    assault.thumpFrom = 240;
    assault.thumpTo = 80;
    assault.thumpDecay = 0.035;
    assault.tailDecay = 0.06;
    assault.room = 0.1;
    s.push_back(mono("AssaultRifle.ogg", voices::gunshot(assault, 8)));
    s.push_back(mono("CatShoot.ogg", catShoot(), 0.75));
    s.push_back(mono("CatHit.ogg", catHit(), 0.75));

    Buffer whine = motor(
        1.0, [](double) { return 120.0; }, [](double) { return 1.0; }, 11, true);
    // A cycle may be cut anywhere, so turning it to start at a quiet point leaves the loop's sound
    // unchanged and makes the seam less audible. The buffer is changed in place, so this must come
    // before mono copies it.
    synth::rotateToQuietCrossing({&whine}, 0.02);
    s.push_back(mono("MinigunBackground.ogg", whine, 0.45, true));
    s.push_back(mono("MinigunRelease.ogg", minigunRelease(), 0.6));
    Buffer fire = minigunShoot();
    synth::rotateToQuietCrossing({&fire}, 0.05);
    s.push_back(mono("MinigunShoot.ogg", fire, 0.8, true));
    s.push_back(mono("RocketLauncher.ogg", rocketLaunch(), 0.8));
    Buffer hum = ionHum();
    synth::rotateToQuietCrossing({&hum}, 0.02);
    s.push_back(mono("IonCannonBackground.ogg", hum, 0.5, true));
    s.push_back(mono("IonCannonShoot.ogg", ionShoot(), 0.8));
    s.push_back(mono("Nuclear.ogg", nuclear(), 0.85));
    s.push_back(mono("ChangeSilhouette.ogg", swoosh(), 0.5));
    s.push_back(mono("CrowsFlyAway.ogg", crowsFlyAway(), 0.75));
    s.push_back(mono("Poof.ogg", poof(), 0.6));

    // Five different crows.
    struct CawStyle {
        int calls;
        double each, gap, pitch, harsh;
    };
    // Values follow the order of caw's arguments. The fifth crow asks for three calls of 0.15 s
    // with gaps of 0.06, about 0.57 s in all.
    const CawStyle styles[5] = {{1, 0.38, 0.0, 560, 0.35},
                                {2, 0.26, 0.09, 600, 0.3},
                                {1, 0.24, 0.0, 690, 0.2},
                                {1, 0.5, 0.0, 470, 0.8},
                                {3, 0.15, 0.06, 640, 0.3}};
    for (int k = 0; k < 5; ++k) {
        const CawStyle& c = styles[k];
        Buffer b = voices::caw(c.calls, c.each, c.gap, c.pitch, c.harsh,
                               2100 + static_cast<std::uint64_t>(k));
        // The extra 0.3 s gives the reverb tail room to ring; without it the tail would be cut
        // where the last caw ends.
        b.resize(b.size() + static_cast<std::size_t>(synth::samplesFor(0.3)));
        synth::reverbMono(b, 0.5, 0.5, 0.18, false);
        synth::fadeEdges(b, 0.001, 0.03);
        s.push_back(mono("Crow" + std::to_string(k + 1) + ".ogg", b, 0.8));
    }
    return s;
}
