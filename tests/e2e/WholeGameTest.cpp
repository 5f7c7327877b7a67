// A whole game as a player plays it, through the real start-up, window procedure and frames:
// the menu, the shop, a round with the bow (aimed at a crow the game reports), the end of the game
// after the last round, a name typed and saved locally, and the name found on the LOCAL tab of
// the high-score screen. Screenshots of every screen are saved for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/WindowMessage.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "highscores/HighScoreContainer.h"
#include "screens/StateGameComplete.h"
#include "screens/StateMenu.h"
#include "screens/StatePlay.h"
#include "screens/StatePreGame.h"
#include "screens/StateViewHighScore.h"
#include "ui/IUIListViewer.h"
#include "ui/IUITextbox.h"
#include "weapons/GameSession.h"

class WholeGame : public ScriptedRunTest {};

TEST_F(WholeGame, MenuShopRoundGameCompleteAndTheLocalList) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    const std::string shots = ScreenshotFolder();

    ASSERT_TRUE(WaitForMenu(*game));
    game->SaveScreenshot(shots + "/menu.png");

    StatePreGame* shop = OpenShop(*game);
    ASSERT_NE(shop, nullptr);
    game->SaveScreenshot(shots + "/shop.png");
    // A new game: only the bow is owned and current.
    EXPECT_EQ(GameSession::Get().score, 0);
    EXPECT_EQ(GameSession::Get().GetOwnedWeapons().size(), 1u);

    StatePlay* round = StartRound(*game);
    ASSERT_NE(round, nullptr);
    // The last round: when this one is over the game ends.
    GameSession::Get().round = 19;

    game->MouseMove(512, 300);
    game->RunFor(0.5f);
    game->SaveScreenshot(shots + "/round.png");
    ASSERT_TRUE(ShootUntilScored(*game));
    EXPECT_GT(GameSession::Get().score, 0);
    game->RunFor(0.3f);
    game->SaveScreenshot(shots + "/round-hit.png");
    // The hit alarms the flock, which takes off three seconds later.
    game->RunFor(3.4f);
    game->SaveScreenshot(shots + "/round-in-flight.png");

    StateGameComplete* complete = WaitForGameComplete(*game);
    ASSERT_NE(complete, nullptr);
    game->RunFor(2.0f);  // the bonus starts to count in after 1.5 s
    game->SaveScreenshot(shots + "/game-complete.png");

    TypeName(*game, *complete, u"Tester");
    EXPECT_EQ(complete->GetNameBox()->GetText(), u"Tester");
    // Menu: the remaining bonus goes in at once and the game is saved locally (the menu then
    // starts a new game session).
    ASSERT_TRUE(ClickButton(*game, complete->GetMenuButton()));
    ASSERT_TRUE(std::filesystem::exists(game->WorkDir() / "Source/HighScores.bin"));

    ASSERT_TRUE(WaitForMenu(*game));
    auto* menu = game->CurrentScreenAs<StateMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ClickButton(*game, menu->GetButton(1)));
    ASSERT_TRUE(game->RunUntil(
        [&] {
            return game->CurrentScreenAs<StateViewHighScore>() != nullptr &&
                   game->CurrentScreen()->animationDone;
        },
        10.0f));
    auto* scores = game->CurrentScreenAs<StateViewHighScore>();
    ASSERT_NE(scores, nullptr);
    game->RunFor(1.0f);
    game->SaveScreenshot(shots + "/highscores.png");
    EXPECT_EQ(scores->GetPanel()->GetSelectedTab(), HighScoreContainer::kTabLocal);
    EXPECT_TRUE(ListShows(*scores->GetPanel()->GetList(), u"Tester"));

    EXPECT_TRUE(game->ErrorLogLines().empty());
}
