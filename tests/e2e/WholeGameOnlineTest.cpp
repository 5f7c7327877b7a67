// The end of a game submitted online against the project's own high-score service: the
// placement window shows where the score landed, its OK leads to the high-score screen, and the
// game is also saved in the local list. Every tab of that screen shows the score; the placement
// window and each tab are saved as screenshots for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "highscores/HighScoreContainer.h"
#include "highscores/RankWindow.h"
#include "highscores/ServiceProcess.h"
#include "screens/StateGameComplete.h"
#include "screens/StateViewHighScore.h"
#include "ui/IUIButton.h"
#include "ui/IUIText.h"
#include "ui/LoadingWindow.h"

class WholeGameOnline : public ScriptedRunTest {};

TEST_F(WholeGameOnline, SubmittedScoreShowsItsPlacementAndLeadsToTheLists) {
    const std::filesystem::path serviceDir =
        std::filesystem::path(::testing::TempDir()) / ("e2e-service-" + std::to_string(getpid()));
    std::filesystem::create_directories(serviceDir);
    ServiceProcess service(CROW_SERVER_EXE, serviceDir.string());
    ASSERT_TRUE(service.Running()) << service.StartLog();
    setenv("CROW_HIGHSCORE_URL", service.BaseUrl().c_str(), 1);

    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    const std::string shots = ScreenshotFolder();
    ASSERT_TRUE(WaitForMenu(*game));
    ASSERT_NE(OpenShop(*game), nullptr);
    StateGameComplete* complete = PlayLastRound(*game);
    ASSERT_NE(complete, nullptr);
    TypeName(*game, *complete, u"Online Tester");

    ASSERT_TRUE(ClickButton(*game, complete->GetSubmitButton()));
    ASSERT_TRUE(game->RunUntil([&] { return complete->GetPlacementWindow() != nullptr; }, 10.0f));
    game->RunFor(0.5f);
    game->SaveScreenshot(shots + "/placement.png");
    RankWindow* placement = complete->GetPlacementWindow();
    // The first score of a fresh service is first on all three lists.
    EXPECT_EQ(placement->GetMessage()->GetText(), RankWindow::PlacementMessage(2, 1));
    EXPECT_TRUE(std::filesystem::exists(game->WorkDir() / "Source/HighScores.bin"));
    EXPECT_TRUE(complete->GetMenuButton()->disabled);

    ASSERT_TRUE(ClickButton(*game, placement->GetOkButton()));
    ASSERT_TRUE(game->RunUntil(
        [&] {
            return game->CurrentScreenAs<StateViewHighScore>() != nullptr &&
                   game->CurrentScreen()->animationDone;
        },
        10.0f));
    // The local list first, then each of the service's lists as a player clicks through them.
    const HighScoreContainer& panel = *game->CurrentScreenAs<StateViewHighScore>()->GetPanel();
    const struct {
        int tab;
        const char* screenshot;
    } kTabs[] = {
        {HighScoreContainer::kTabLocal, "highscores-local.png"},
        {HighScoreContainer::kTabTop100, "highscores-top100.png"},
        {HighScoreContainer::kTabMonthly, "highscores-monthly.png"},
        {HighScoreContainer::kTabDaily, "highscores-daily.png"},
    };
    for (const auto& tab : kTabs) {
        SCOPED_TRACE(tab.screenshot);
        if (panel.GetSelectedTab() != tab.tab) {
            ASSERT_TRUE(ClickButton(*game, panel.GetTab(tab.tab)));
        }
        EXPECT_TRUE(game->RunUntil(
            [&] {
                return panel.GetSelectedTab() == tab.tab &&
                       !panel.GetConnectionWindow()->IsVisible() &&
                       ListShows(*panel.GetList(), u"Online Tester");
            },
            10.0f));
        game->RunFor(0.2f);
        game->SaveScreenshot(shots + "/" + tab.screenshot);
    }
    EXPECT_TRUE(game->ErrorLogLines().empty());
    unsetenv("CROW_HIGHSCORE_URL");
}
