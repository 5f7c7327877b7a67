// Every sound decodes with vorbisfile with its channel count at 44.1 kHz, stays below full
// scale, and the loops begin and end near zero so that they repeat without a click.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DataFiles.h"

namespace {

// What one sound must decode to. The loops flag chooses between two checks of the ends in
// LoopsMeetAtZeroAndOneShotsFadeOut, and the two durations are inclusive limits.
struct Expected {
    const char* name;
    int channels;
    bool loops;
    double minSeconds, maxSeconds;
};

const Expected kSounds[] = {
    {"Menu.ogg", 2, true, 20, 40},
    {"AmbientBackground.ogg", 2, true, 8, 60},
    {"Click.ogg", 1, false, 0.01, 0.2},
    {"Pistol.ogg", 1, false, 0.2, 1.5},
    {"Rifle.ogg", 1, false, 0.5, 2.5},
    {"BowShoot.ogg", 1, false, 0.2, 1.5},
    {"BowHit.ogg", 1, false, 0.1, 1.0},
    {"Shotgun.ogg", 1, false, 0.5, 2.5},
    {"AssaultRifle.ogg", 1, false, 0.05, 0.5},
    {"CatShoot.ogg", 1, false, 0.4, 2.0},
    {"CatHit.ogg", 1, false, 0.3, 2.0},
    {"MinigunBackground.ogg", 1, true, 0.2, 5},
    {"MinigunRelease.ogg", 1, false, 0.5, 3.0},
    {"MinigunShoot.ogg", 1, true, 0.1, 5},
    {"RocketLauncher.ogg", 1, false, 0.5, 3.0},
    {"IonCannonBackground.ogg", 1, true, 0.2, 5},
    {"IonCannonShoot.ogg", 1, false, 0.4, 3.0},
    {"Nuclear.ogg", 1, false, 3.0, 10.0},
    {"ChangeSilhouette.ogg", 1, false, 0.8, 2.5},
    {"CrowsFlyAway.ogg", 1, false, 1.0, 5.0},
    {"Poof.ogg", 1, false, 0.1, 1.0},
    {"Crow1.ogg", 1, false, 0.15, 1.5},
    {"Crow2.ogg", 1, false, 0.15, 1.5},
    {"Crow3.ogg", 1, false, 0.15, 1.5},
    {"Crow4.ogg", 1, false, 0.15, 1.5},
    {"Crow5.ogg", 1, false, 0.15, 1.5},
};

// Each TEST_P below runs once for each row of kSounds, so 26 rows and two tests give 52 separately
// named results, and a broken sound does not hide the others.
class EverySound : public ::testing::TestWithParam<Expected> {};

TEST_P(EverySound, DecodesBelowFullScale) {
    const Expected& e = GetParam();
    datafiles::Sound s;
    std::string why;
    ASSERT_TRUE(datafiles::loadSound(e.name, s, why)) << why;
    EXPECT_EQ(s.channels, e.channels);
    EXPECT_EQ(s.rate, 44100);
    EXPECT_GE(s.seconds(), e.minSeconds);
    EXPECT_LE(s.seconds(), e.maxSeconds);
    int peak = 0;
    double energy = 0;
    for (std::int16_t v : s.samples) {
        // Widening to int first lets the lowest sample, -32768, have a positive counterpart.
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        // Summed as a double because a few loud samples, each squared to about a thousand million,
        // would already overflow a 32-bit integer.
        energy += static_cast<double>(v) * v;
    }
    EXPECT_LT(peak, 32000) << "the sound reaches full scale";
    EXPECT_GT(peak, 6000) << "the sound is nearly silent";
    // The root mean square catches a sound that is silent but for one spike. A single sample of
    // 20000 in a second of mono silence passes the peak check, yet its mean level is only about
    // 95.
    EXPECT_GT(std::sqrt(energy / s.samples.size()), 150.0);
}

TEST_P(EverySound, LoopsMeetAtZeroAndOneShotsFadeOut) {
    const Expected& e = GetParam();
    datafiles::Sound s;
    std::string why;
    ASSERT_TRUE(datafiles::loadSound(e.name, s, why)) << why;
    // The code below reads the first, second and last frames, so they must exist.
    ASSERT_GT(s.frames(), 100u);
    for (int c = 0; c < s.channels; ++c) {
        const int first = s.samples[static_cast<std::size_t>(c)];
        // Channels are interleaved: in a stereo sound of 1000 frames, channel 1 ends at index 999
        // * 2 + 1 = 1999.
        const int last = s.samples[(s.frames() - 1) * s.channels + c];
        if (e.loops) {
            EXPECT_LE(std::abs(first), 1000) << "channel " << c;
            EXPECT_LE(std::abs(last), 1000) << "channel " << c;
            // The step from the last sample back to the first is no bigger than the
            // waveform's own steps around there.
            const int nextStep = std::abs(s.samples[s.channels + c] - first);
            // If the first two samples are 100 and 350, the step is 250 and the limit 750. A last
            // sample of -500 then passes with a jump of 600, while -700 fails with 800 although it
            // is within 1000 of zero. The floor of 600 keeps a flat start from making the limit
            // too strict.
            EXPECT_LE(std::abs(first - last), std::max(600, 3 * nextStep)) << "channel " << c;
        } else {
            // Only the end is checked here, since a one-shot such as a gunshot may start abruptly.
            EXPECT_LE(std::abs(last), 600) << "channel " << c << " ends with a click";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, so the extension is cut off:
                             // "Menu.ogg" becomes "Menu".
                             std::string n = info.param.name;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
