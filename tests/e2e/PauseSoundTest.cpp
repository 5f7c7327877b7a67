// A pause holds every sound: the round's music and the minigun's looping motor and fire stop
// where they are while the round is paused, and play on when it resumes.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <vector>

#include "e2e/PlayerBot.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "engine/SoundChannel.h"
#include "engine/SoundManager.h"
#include "screens/StatePlay.h"
#include "support/SoundRecorder.h"
#include "weapons/WeaponCatalogue.h"

namespace {

ALint SourceState(const Channel* channel) {
    ALint state = AL_STOPPED;
    alGetSourcei(channel->source, AL_SOURCE_STATE, &state);
    return state;
}

// The channels whose sound is playing now.
std::vector<const Channel*> PlayingChannels() {
    std::vector<const Channel*> playing;
    const SoundManager& sound = SoundManager::Get();
    for (std::size_t i = 0; i < sound.GetActiveChannelCount(); ++i) {
        const Channel* channel = sound.GetActiveChannel(i);
        if (SourceState(channel) == AL_PLAYING) {
            playing.push_back(channel);
        }
    }
    return playing;
}

class PauseSound : public ScriptedRunTest {};

TEST_F(PauseSound, EverySoundWaitsForTheResume) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(SoundManager::Get().IsReady());
    ASSERT_TRUE(WaitForMenu(*game));
    StatePlay* round = StartRoundWith(*game, WeaponId::Minigun);
    ASSERT_NE(round, nullptr);

    // The trigger held until the gun has spun up and fires: motor, fire and music all loop.
    game->MouseMove(512, 300);
    game->LeftDown();
    ASSERT_TRUE(game->RunFor(1.5f));
    const std::vector<const Channel*> looping = PlayingChannels();
    int loops = 0;
    for (const Channel* channel : looping) {
        loops += channel->looping ? 1 : 0;
    }
    ASSERT_GE(loops, 3) << "expected the music, the motor and the fire to loop";

    const SoundRecorder heard;
    game->Key('P');
    ASSERT_TRUE(game->RunFor(1.0f));
    ASSERT_TRUE(round->IsPaused());
    EXPECT_TRUE(PlayingChannels().empty()) << "a sound played on during the pause";
    for (const Channel* channel : looping) {
        EXPECT_EQ(SourceState(channel), AL_PAUSED);
    }
    EXPECT_TRUE(heard.All().empty()) << ::testing::PrintToString(heard.Ids());

    game->Key('P');
    ASSERT_TRUE(game->Step());
    for (const Channel* channel : looping) {
        EXPECT_EQ(SourceState(channel), AL_PLAYING) << "a held sound did not play on";
    }
    game->LeftUp();
    ASSERT_TRUE(game->RunFor(0.2f));
    EXPECT_TRUE(game->ErrorLogLines().empty());
}

}  // namespace
