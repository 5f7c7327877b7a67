/*
 * Calls Game::Update with chosen frame times and checks the music crossfade and the time that
 * screens receive. Plain Channel objects serve as the music: the injected controls read and write
 * their volume field and note which channels were stopped. A recording screen stores each frame
 * time it gets. Game is shared by the whole process, so the fixture installs these pieces before
 * each test and detaches the screen and the music channel afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/SoundChannel.h"
#include "engine/SoundManager.h"
#include "game/Game.h"

namespace {

// A screen that records the frame times it is given.
struct RecordingState : State {
    // Points into the fixture, so the screen must be detached before the fixture is destroyed.
    std::vector<float>* seen;
    explicit RecordingState(std::vector<float>* s) : seen(s) {}
    bool Init() override {
        initialised = true;
        return true;
    }
    void Update(float dt) override { seen->push_back(dt); }
};

class GameUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        stopped.clear();
        Game::MusicControls controls;
        controls.stop = [this](Channel* channel) { stopped.push_back(channel); };
        controls.setVolume = [](Channel* channel, float volume) { channel->volume = volume; };
        controls.volume = [](Channel* channel) { return channel->volume; };
        Game::Get().SetMusicControlsForTesting(controls);
        Game::Get().GetStateManager().SetState(new RecordingState(&seen));
        seen.clear();
    }
    void TearDown() override {
        Game::Get().GetStateManager().SetState(nullptr);
        // The channels are locals of the test body and no longer exist here, so this pointer must
        // not reach the next test.
        Game::Get().SetMusicChannelForTesting(nullptr);
    }
    std::vector<float> seen;
    std::vector<Channel*> stopped;
};

TEST_F(GameUpdateTest, LongFrameCompletesTheFadeWhileScreensSeeHalfASecond) {
    Channel menu, round;
    menu.volume = 0.5f;
    round.volume = 0.0f;
    Game::Get().SetMusicChannelForTesting(&menu);
    Game::Get().CrossfadeMusic(&round, 3.0f);

    // The fade gets the full 3 seconds and finishes, while the screen is given 0.5. The new music
    // ends at the 0.5 that the old music had when the fade began.
    ASSERT_TRUE(Game::Get().Update(3.0f));
    EXPECT_EQ(seen, (std::vector<float>{0.5f}));
    EXPECT_EQ(stopped, (std::vector<Channel*>{&menu}));
    EXPECT_EQ(Game::Get().GetMusicChannel(), &round);
    EXPECT_EQ(Game::Get().GetNextMusicChannel(), nullptr);
    EXPECT_FLOAT_EQ(round.volume, 0.5f);
}

TEST_F(GameUpdateTest, FadeMovesVolumesInProportionAndNegativeTimeReachesScreensAsItsSize) {
    Channel menu, round;
    menu.volume = 0.8f;
    Game::Get().SetMusicChannelForTesting(&menu);
    Game::Get().CrossfadeMusic(&round, 2.0f);

    // A quarter of the 2-second fade: the old music drops from 0.8 to 0.6 and the new one rises to
    // 0.2.
    ASSERT_TRUE(Game::Get().Update(0.5f));
    EXPECT_FLOAT_EQ(menu.volume, 0.6f);
    EXPECT_FLOAT_EQ(round.volume, 0.2f);

    ASSERT_TRUE(Game::Get().Update(-0.25f));
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_TRUE(stopped.empty());
}

TEST_F(GameUpdateTest, SecondFadeDuringAFadeStopsTheOldMusicAndKeepsTheTargetVolume) {
    Channel menu, round, third;
    menu.volume = 0.4f;
    Game::Get().SetMusicChannelForTesting(&menu);
    Game::Get().CrossfadeMusic(&round, 2.0f);
    Game::Get().Update(1.0f);
    // Halfway through, both channels are at 0.2. The new fade still aims for the original 0.4, not
    // for the volume the music had reached.
    Game::Get().CrossfadeMusic(&third, 1.0f);
    EXPECT_EQ(stopped, (std::vector<Channel*>{&menu}));
    EXPECT_EQ(Game::Get().GetMusicChannel(), &round);
    EXPECT_EQ(Game::Get().GetNextMusicChannel(), &third);
    Game::Get().Update(1.0f);
    EXPECT_FLOAT_EQ(third.volume, 0.4f);
    Game::Get().CrossfadeMusic(nullptr, 1.0f);  // does nothing
    EXPECT_EQ(Game::Get().GetMusicChannel(), &third);
}

TEST_F(GameUpdateTest, FadeWaitsWhileThePauseHoldsTheSound) {
    SoundManager& sound = SoundManager::Get();
    ASSERT_TRUE(sound.StartEngine());
    Channel menu, round;
    menu.volume = 0.8f;
    Game::Get().SetMusicChannelForTesting(&menu);
    Game::Get().CrossfadeMusic(&round, 2.0f);

    sound.PauseAll();
    ASSERT_TRUE(Game::Get().Update(0.5f));
    // Longer than the whole fade, so it would finish here if paused time counted.
    ASSERT_TRUE(Game::Get().Update(3.0f));
    EXPECT_FLOAT_EQ(menu.volume, 0.8f);
    EXPECT_EQ(Game::Get().GetNextMusicChannel(), &round);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.5f})) << "the screens still run";

    sound.ResumeAll();
    // Gives the same volumes as half a second without a pause, so none of the 3.5 paused seconds
    // is made up later.
    ASSERT_TRUE(Game::Get().Update(0.5f));
    EXPECT_FLOAT_EQ(menu.volume, 0.6f);
    EXPECT_FLOAT_EQ(round.volume, 0.2f);
    sound.Shutdown();
}

}  // namespace
