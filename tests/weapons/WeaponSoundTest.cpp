// The looping sounds of the minigun and the particle gun, on a real (silent) OpenAL device with
// a sound list of small fixture files in place of the game's.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/SoundFixtures.h"
#include "engine/SoundManager.h"
#include "weapons/IonCannon.h"
#include "weapons/Minigun.h"
#include "weapons/WeaponFixture.h"

namespace {

// Whether the channel plays that sound.
bool Plays(const Channel* channel, SoundId id) {
    ALint buffer = 0;
    alGetSourcei(channel->source, AL_BUFFER, &buffer);
    return static_cast<ALint>(SoundManager::Get().GetSound(id)->buffer) == buffer;
}

bool SourceLoops(const Channel* channel) {
    ALint looping = AL_FALSE;
    alGetSourcei(channel->source, AL_LOOPING, &looping);
    return looping == AL_TRUE;
}

class WeaponSoundTest : public WeaponTest {
protected:
    static void SetUpTestSuite() {
        WeaponTest::SetUpTestSuite();
        SoundManager& sound = SoundManager::Get();
        ASSERT_TRUE(sound.StartEngine());
        // One fixture file for each of the game's sounds, in id order: two seconds of tone each,
        // so that a one-shot sound is still playing when looked at.
        for (int id = 0; id < kSoundCount; ++id) {
            const std::string name = "Sounds/Fixture" + std::to_string(id);
            ASSERT_TRUE(WriteOggFile("Source/" + name + ".ogg", 1, 22050, 44100,
                                     Tone(220.0 + 10.0 * id, 22050)));
            ASSERT_NE(sound.Load(std::u16string(name.begin(), name.end())), nullptr);
        }
        ASSERT_EQ(sound.GetSoundCount(), static_cast<std::size_t>(kSoundCount));
    }
};

TEST_F(WeaponSoundTest, MinigunHumFollowsTheSpinAndTheShotLoopsThroughABurst) {
    Minigun minigun;
    minigun.Select();
    Channel* hum = minigun.GetHumChannel();
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(Plays(hum, SoundId::MinigunBackground));
    EXPECT_TRUE(SourceLoops(hum));
    Frames(minigun, 5, 0.1f);
    EXPECT_NEAR(hum->volume, 0.25f, 1e-5f);
    Frames(minigun, 6, 0.1f);
    EXPECT_NEAR(hum->volume, 0.5f, 1e-6f);

    Press(300, 300);
    Frame(minigun, 0.05f);
    Channel* shot = minigun.GetShootChannel();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(Plays(shot, SoundId::MinigunShoot));
    EXPECT_TRUE(SourceLoops(shot));
    EXPECT_NEAR(shot->volume, 0.5f, 1e-6f);
    Frames(minigun, 10, 0.05f);
    EXPECT_EQ(minigun.GetShootChannel(), shot);

    // Let go: the loop ends after its current pass and the wind-down plays.
    const std::size_t active = SoundManager::Get().GetActiveChannelCount();
    Release();
    Frame(minigun, 0.05f);
    EXPECT_EQ(minigun.GetShootChannel(), nullptr);
    EXPECT_FALSE(SourceLoops(shot));
    EXPECT_EQ(SoundManager::Get().GetActiveChannelCount(), active + 1);

    // Deselect stops the hum at once.
    minigun.Deselect();
    EXPECT_EQ(minigun.GetHumChannel(), nullptr);
    EXPECT_EQ(SoundManager::Get().GetActiveChannelCount(), active);
}

TEST_F(WeaponSoundTest, MinigunDeselectedMidBurstStopsTheShotAndWindsDown) {
    Minigun minigun;
    minigun.Select();
    Frames(minigun, 11, 0.1f);
    Press(300, 300);
    Frames(minigun, 4, 0.05f);
    ASSERT_NE(minigun.GetShootChannel(), nullptr);
    const std::size_t active = SoundManager::Get().GetActiveChannelCount();
    minigun.Deselect();
    EXPECT_EQ(minigun.GetShootChannel(), nullptr);
    // Shot and hum stopped, the wind-down started.
    EXPECT_EQ(SoundManager::Get().GetActiveChannelCount(), active - 1);
}

TEST_F(WeaponSoundTest, ParticleGunHumFadesInAndEndsAfterItsPassOnDeselect) {
    IonCannon gun;
    gun.Select();
    Channel* hum = gun.GetHumChannel();
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(Plays(hum, SoundId::IonCannonBackground));
    EXPECT_EQ(hum->volume, 0.0f);
    Frames(gun, 4, 0.1f);
    EXPECT_NEAR(hum->volume, 0.2f, 1e-5f);
    Frames(gun, 10, 0.1f);
    EXPECT_NEAR(hum->volume, 0.5f, 1e-6f);
    gun.Deselect();
    EXPECT_EQ(gun.GetHumChannel(), nullptr);
    EXPECT_FALSE(SourceLoops(hum));
}

}  // namespace
