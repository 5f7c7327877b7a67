// The window closed on the game-complete screen before the score was saved anywhere: the game
// goes into the local list and waits in the queue for the online lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WideString.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "highscores/HighScoreTable.h"
#include "highscores/PendingScoreFile.h"
#include "screens/StateGameComplete.h"
#include "weapons/GameSession.h"

namespace {

class PendingScoresClose : public ScriptedRunTest {};

TEST_F(PendingScoresClose, ClosingOnTheGameCompleteScreenKeepsTheScoreLocallyAndQueued) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(WaitForMenu(*game));
    ASSERT_NE(OpenShop(*game), nullptr);
    StateGameComplete* complete = PlayLastRound(*game);
    ASSERT_NE(complete, nullptr);
    TypeName(*game, *complete, u"Closing Cal");
    // With any round bonus not yet counted in.
    const std::int32_t score = GameSession::Get().score + complete->GetBonus();
    const std::string id = complete->GetSubmissionId();

    game->Close();
    EXPECT_FALSE(game->Step());
    ASSERT_EQ(game->Finish(), 0);

    std::vector<std::u16string> ranks, names, scores;
    ASSERT_TRUE(HighScoreTable::LoadForDisplay(ranks, names, scores));
    EXPECT_EQ(names, std::vector<std::u16string>{u"Closing Cal"});
    EXPECT_EQ(scores, std::vector<std::u16string>{Widen(std::to_string(score))});
    const std::vector<PendingScore> queued = PendingScoreFile(game->PendingScoresPath()).Load();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].submissionId, id);
    EXPECT_EQ(queued[0].name, "Closing Cal");
    EXPECT_EQ(queued[0].score, score);
    EXPECT_TRUE(game->ErrorLogLines().empty());
}

}  // namespace
