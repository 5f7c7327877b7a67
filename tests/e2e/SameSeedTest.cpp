// A game is its seed and its frames: the same seed played the same way gives the same rounds,
// whatever the menu and an earlier game drew from the random sequence before New game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/PlayerBot.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "screens/StateMenu.h"
#include "screens/StatePreGame.h"

namespace {

constexpr int kRounds = 3;
constexpr float kBotFrameTime = 1.0f / 30.0f;

class SameSeed : public ScriptedRunTest {};

// From the shop: the bot's rounds, then Back to the menu.
std::string PlayRounds(ScriptedRun& game) {
    PlayerBot bot(game, kBotFrameTime);
    for (int r = 0; r < kRounds; ++r) {
        if (WaitForShop(game) == nullptr || !bot.Shop().has_value()) {
            return "no shop before round " + std::to_string(r + 1);
        }
        RoundRecord record;
        if (!bot.PlayRound(record)) {
            return "round " + std::to_string(r + 1) + " did not end: " + FormatRounds(bot.Rounds());
        }
    }
    StatePreGame* shop = WaitForShop(game);
    if (shop == nullptr || !ClickButton(game, shop->GetBackButton()) || !WaitForMenu(game)) {
        return "no way back to the menu";
    }
    return FormatRounds(bot.Rounds());
}

TEST_F(SameSeed, TheSameSeedPlaysTheSameRoundsAfterAnotherGame) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(WaitForMenu(*game));
    ASSERT_NE(OpenShop(*game), nullptr);
    const std::string first = PlayRounds(*game);
    ASSERT_NE(first.find("round  weapon"), std::string::npos) << first;

    // The menu goes on drawing from the sequence (its crows take off) before the second game.
    ASSERT_TRUE(game->RunFor(7.0f));
    ASSERT_NE(OpenShop(*game), nullptr);
    const std::string second = PlayRounds(*game);
    std::printf("rounds of both games:\n%s\n", first.c_str());
    EXPECT_EQ(second, first);
}

}  // namespace
