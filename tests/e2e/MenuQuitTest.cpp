// A scripted click reaches the game's controls the way a player's does: through the window
// procedure, the input state and the UI tree across frames. Clicking the first screen's quit
// button ends the game; a click on the open sky does not.
#include <gtest/gtest.h>

#include "app/State.h"
#include "e2e/ScriptedRunTest.h"
#include "game/Game.h"

namespace {

// The quit button once the menu has slid in: 192 x 64 at (416, 664).
constexpr int kQuitX = 416 + 96;
constexpr int kQuitY = 664 + 32;

bool MenuHasArrived(const ScriptedRun& run) {
    const State* screen = run.CurrentScreen();
    return screen != nullptr && screen->animationDone &&
           Game::Get().GetStateManager().GetTransition() == nullptr;
}

}  // namespace

class MenuQuit : public ScriptedRunTest {};

TEST_F(MenuQuit, ClickOnQuitEndsTheGameAndClickOnSkyDoesNot) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(nullptr, game);
    ASSERT_TRUE(game->RunUntil([game] { return MenuHasArrived(*game); }, 5.0f))
        << "the first screen did not finish its opening animation";

    ASSERT_TRUE(game->Click(60, 300));
    EXPECT_TRUE(game->RunFor(0.5f)) << "a click on the sky ended the game";

    const int before = game->FrameCount();
    game->Click(kQuitX, kQuitY);
    EXPECT_FALSE(game->RunFor(1.0f));
    EXPECT_FALSE(game->IsRunning());
    // Pressed in one frame, released in the next; the screen goes and the loop ends after it.
    EXPECT_LE(game->FrameCount() - before, 4);
    EXPECT_EQ(nullptr, game->CurrentScreen());
    EXPECT_FALSE(game->Step()) << "a frame ran after the game ended";

    EXPECT_EQ(0, game->Finish());
    EXPECT_TRUE(game->ErrorLogLines().empty());
}
