// Flip-book players stepping through the start-up sequences.
#include <gtest/gtest.h>

#include <vector>

#include "engine/AnimationPlayer.h"
#include "engine/AnimationTable.h"

namespace {

class AnimationTest : public ::testing::Test {
protected:
    // The table is shared by the whole process, so a table that already holds sequences is left
    // alone and a repeated run doesn't add them twice. The order of adding matters: in an empty
    // table these get the numbers 0 to 3, which the tests use.
    static void SetUpTestSuite() {
        AnimationTable& table = AnimationTable::Get();
        if (table.GetSequenceCount() > 0) {
            return;
        }
        // Negative entries are end markers, not frames: -2 starts over, -1 goes back to the first
        // frame and stops.
        const std::int32_t wingBeat[] = {0, 1, 2, 1, -2};
        const std::int32_t titleDown[] = {4, 3, 2, 1, 0, -1};
        const std::int32_t titleUp[] = {0, 1, 2, 3, 4, -1};
        const std::int32_t feather[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -2};
        table.AddSequence(5, wingBeat);
        table.AddSequence(6, titleDown);
        table.AddSequence(6, titleUp);
        table.AddSequence(13, feather);
    }
};

struct PlayCase {
    const char* name;
    int sequence;
    float frameTime;
    // A value of -1 sets no limit, while 1 lets a looping sequence pass its marker once and stop
    // there.
    std::int32_t loopsLeft;
    std::vector<float> steps;
    std::vector<std::int32_t> frames;  // expected result of each step
    bool playingAfter;
    float timeLeftAfter;
};

TEST_F(AnimationTest, PlayersReportFramesAsTheyBecomeDue) {
    // Time left goes down by the step, and while it is negative the player moves on a frame and
    // adds the frame time. With 0.1 and a step of 0.25 it goes -0.15, -0.05, 0.05, so two frames
    // pass. An Update in which no frame falls due returns -1.
    const PlayCase cases[] = {
        {"frame due only once time left is negative",
         0,
         0.1f,
         -1,
         {0.05f, 0.05f, 0.01f},
         {-1, -1, 1},
         true,
         0.09f},
        {"a long step skips frames", 0, 0.1f, -1, {0.25f}, {2}, true, 0.05f},
        {"wing beat loops for ever",
         0,
         0.1f,
         -1,
         {0.15f, 0.1f, 0.1f, 0.1f, 0.1f},
         {1, 2, 1, 0, 1},
         true,
         0.05f},
        {"play-once ends on its first frame and stops",
         1,
         0.25f,
         -1,
         {0.3f, 0.25f, 0.25f, 0.25f, 0.25f, 5.0f},
         {3, 2, 1, 0, 4, -1},
         false,
         0.2f},
        {"play-once run through in one step", 1, 0.1f, -1, {10.0f}, {4}, false, -9.4f},
        {"one pass allowed through a loop",
         0,
         0.1f,
         1,
         {0.15f, 0.1f, 0.1f, 0.1f, 0.5f},
         {1, 2, 1, 0, -1},
         false,
         0.05f},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationPlayer player;
        player.loopsLeft = c.loopsLeft;
        const std::int32_t first = player.Play(c.sequence, c.frameTime);
        EXPECT_EQ(first, AnimationTable::Get().GetSequence(c.sequence)[0]);
        EXPECT_EQ(player.loopsLeft, c.loopsLeft);
        std::vector<std::int32_t> frames;
        for (float step : c.steps) {
            frames.push_back(player.Update(step));
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(player.playing, c.playingAfter);
        EXPECT_NEAR(player.timeLeft, c.timeLeftAfter, 1e-4f);
    }
}

TEST_F(AnimationTest, UnknownSequenceLeavesPlayerIdle) {
    AnimationPlayer player;
    // Start from a running player, so that the failed calls below have something to stop.
    ASSERT_EQ(player.Play(0, 0.1f), 0);
    EXPECT_EQ(player.Play(AnimationTable::Get().GetSequenceCount(), 0.1f), -1);
    EXPECT_EQ(player.Play(-1, 0.1f), -1);
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(player.Update(1.0f), -1);
    EXPECT_EQ(AnimationTable::Get().GetSequence(99), nullptr);
}

TEST_F(AnimationTest, SequenceWithoutMarkerLoopsInsteadOfRunningOff) {
    AnimationTable& table = AnimationTable::Get();
    const std::int32_t unmarked[] = {7, 8};
    table.AddSequence(2, unmarked);
    AnimationPlayer player;
    // The new sequence is the last one, whatever the table held before. It stays there for later
    // tests, so they can't count on a fixed size.
    EXPECT_EQ(player.Play(table.GetSequenceCount() - 1, 0.1f), 7);
    EXPECT_EQ(player.Update(0.15f), 8);
    EXPECT_EQ(player.Update(0.1f), 7);
    EXPECT_TRUE(player.playing);
}

}  // namespace
