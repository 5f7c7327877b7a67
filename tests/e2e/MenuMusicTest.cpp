// The menu music really plays: with OpenAL Soft writing everything it mixes to a WAVE file, the
// capture of a run on the first screen holds sound.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/ScriptedRunTest.h"
#include "e2e/WaveFile.h"
#include "engine/Sound.h"
#include "engine/SoundChannel.h"
#include "engine/SoundManager.h"
#include "game/Game.h"

class MenuMusic : public ScriptedRunTest {};

TEST_F(MenuMusic, PlaysIntoTheWaveCapture) {
    ScriptedRunOptions options;
    options.sound = SoundOutput::Wave;
    ScriptedRun* game = StartRun(options);
    ASSERT_NE(nullptr, game);
    ASSERT_TRUE(SoundManager::Get().IsReady()) << "the wave output did not open";
    EXPECT_EQ(26u, SoundManager::Get().GetSoundCount());
    // Every sound under its own id: the start-up loads the list beside the ids, in order.
    for (const SoundName& sound : kSounds) {
        const Sound* loaded = SoundManager::Get().GetSound(sound.id);
        ASSERT_NE(nullptr, loaded) << SoundIndex(sound.id);
        EXPECT_EQ(std::u16string(sound.name), loaded->name) << SoundIndex(sound.id);
    }
    EXPECT_EQ(u"Sounds/Poof", SoundManager::Get().GetSound(SoundId::Poof)->name);
    EXPECT_EQ(u"Sounds/Crow5", SoundManager::Get().GetSound(SoundId::Crow5)->name);

    const Channel* music = Game::Get().GetMusicChannel();
    ASSERT_NE(nullptr, music) << "no music channel after start-up";
    EXPECT_TRUE(music->looping);
    EXPECT_FLOAT_EQ(0.5f, music->volume);

    ASSERT_TRUE(game->RunFor(1.0f));
    EXPECT_EQ(music, Game::Get().GetMusicChannel());
    // The device mixes in real time, however fast the frames ran: give it time to write a
    // stretch of the music.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(0, game->Finish());

    WaveFile wave;
    std::string error;
    ASSERT_TRUE(ReadWaveFile(game->WavePath().string(), wave, error)) << error;
    EXPECT_TRUE(wave.finalised) << "the capture was not closed";
    ASSERT_GT(wave.channels, 0);
    ASSERT_GT(wave.sampleRate, 0);
    const std::size_t samplesPerSecond = static_cast<std::size_t>(wave.sampleRate) * wave.channels;
    ASSERT_GE(wave.samples.size(), samplesPerSecond / 2) << "less than half a second captured";
    // Audible: a clear peak, and a tenth of a second's worth of samples well above the noise.
    EXPECT_GE(wave.Peak(), 1000);
    EXPECT_GE(wave.CountAbove(100), samplesPerSecond / 10);
    EXPECT_TRUE(game->ErrorLogLines().empty());
}
