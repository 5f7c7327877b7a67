// A whole game of twenty rounds played by the bot through the real window procedure and frames:
// every round must bring a full flock that the bot can shoot into, the shop must sell the bot
// better weapons as its score grows, and the end of the game must count the round bonus and put
// the final score into the local list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/WideString.h"
#include "e2e/PlayerBot.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "highscores/HighScoreTable.h"
#include "screens/StateGameComplete.h"
#include "screens/StatePreGame.h"
#include "ui/IUIButton.h"
#include "ui/IUITextbox.h"
#include "weapons/GameSession.h"

namespace {

constexpr int kRounds = 20;
constexpr int kFlock = 250;
// Long runs draw every other frame of a 60 Hz game: the same game, half the frames to render.
constexpr float kBotFrameTime = 1.0f / 30.0f;

class WholeGameBot : public ScriptedRunTest {};

TEST_F(WholeGameBot, TwentyRoundsEachWithAFullFlockAndTheScoreInTheLocalList) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    const std::string shots = ScreenshotFolder();
    ASSERT_TRUE(WaitForMenu(*game));
    ASSERT_NE(OpenShop(*game), nullptr);

    GameSession& session = GameSession::Get();
    PlayerBot bot(*game, kBotFrameTime);
    for (int r = 0; r < kRounds; ++r) {
        SCOPED_TRACE("round " + std::to_string(r + 1));
        ASSERT_NE(game->CurrentScreenAs<StatePreGame>(), nullptr);
        ASSERT_TRUE(bot.Shop().has_value());
        if (r == 0 || r == 9 || r == kRounds - 1) {
            bot.ScreenshotDuringRound(shots + "/bot-round-" + std::to_string(r + 1) + ".png", 4.0f);
        }
        const int scoreBefore = session.score;
        RoundRecord record;
        ASSERT_TRUE(bot.PlayRound(record)) << FormatRounds(bot.Rounds());
        EXPECT_EQ(record.spawned, kFlock);
        EXPECT_GT(record.killed, 0);
        if (record.weapon == WeaponId::Nuke) {
            // The nuke removes the whole flock and scores nothing for it.
            EXPECT_EQ(record.killed, kFlock);
            EXPECT_EQ(record.points, 0);
        } else {
            EXPECT_GT(record.points, 0);
        }
        EXPECT_EQ(session.score, scoreBefore + record.points);
        if (r + 1 < kRounds) {
            ASSERT_NE(WaitForShop(*game), nullptr) << FormatRounds(bot.Rounds());
        }
    }
    std::printf("%s", FormatRounds(bot.Rounds()).c_str());
    // The bow and at least three weapons bought with the points.
    EXPECT_GE(session.GetOwnedWeapons().size(), 4u);

    StateGameComplete* complete = WaitForGameComplete(*game);
    ASSERT_NE(complete, nullptr);
    // All twenty rounds played: a bonus only for a flock wiped out in the last one (the bot
    // saves the nuke for it once it can afford it).
    EXPECT_EQ(session.round, kRounds);
    const RoundRecord& last = bot.Rounds().back();
    const int scoreAtEnd = session.score;
    const int bonus = complete->GetBonus();
    EXPECT_EQ(bonus, last.killed >= last.spawned ? 100000 : 0);
    ASSERT_TRUE(game->RunUntil([&] { return complete->GetBonus() == 0; }, 10.0f));
    const int finalScore = session.score;
    EXPECT_EQ(finalScore, scoreAtEnd + bonus);
    game->SaveScreenshot(shots + "/bot-game-complete.png");
    std::printf("final score %d\n", finalScore);

    TypeName(*game, *complete, u"Bot");
    ASSERT_TRUE(ClickButton(*game, complete->GetMenuButton()));
    std::vector<std::u16string> ranks, names, scores;
    ASSERT_TRUE(HighScoreTable::LoadForDisplay(ranks, names, scores));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], u"Bot");
    EXPECT_EQ(scores[0], Widen(std::to_string(finalScore)));
    EXPECT_TRUE(game->ErrorLogLines().empty());
}

}  // namespace
