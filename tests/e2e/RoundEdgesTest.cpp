// Edges of a round that only show while playing it: a shot fired while the view still glides
// after a drag, and the window closed while the town scrolls on to the next shop.
#include <gtest/gtest.h>

#include "e2e/PlayerBot.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "screens/StatePlay.h"
#include "screens/StatePreGame.h"
#include "weapons/WeaponCatalogue.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/ProjectileManager.h"
#include "world/SilhouetteManager.h"

namespace {

// A perched crow in the middle of the screen, so that a rocket aimed at it strikes.
const Crow* PerchedCrowInView() {
    const CrowManager& crows = CrowManager::Get();
    for (std::size_t i = 0; i < crows.GetActiveCount(); ++i) {
        const Crow* crow = crows.GetActiveCrow(i);
        const Vector2 p = crow->GetPosition();
        if (crow->IsIdle() && p.x > 200 && p.x < 824 && p.y > 100) {
            return crow;
        }
    }
    return nullptr;
}

class RoundEdges : public ScriptedRunTest {};

// A rocket alarms the flock when it strikes; if the player has just dragged the view, the glide
// must still come to its end, or the weapon (which holds its fire while the view moves) never
// fires again in the round. Then the round is played out and the window closed during the scroll
// to the next shop: the shop waiting at the end of the scroll is destroyed with everything else
// (the sanitizer run reports it otherwise).
TEST_F(RoundEdges, RocketDuringAGlideThenCloseDuringTheScrollToTheShop) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(WaitForMenu(*game));
    StatePlay* round = StartRoundWith(*game, WeaponId::RocketLauncher);
    ASSERT_NE(round, nullptr);

    const Crow* target = PerchedCrowInView();
    ASSERT_NE(target, nullptr);
    const Vector2 p = target->GetPosition();
    ProjectileManager& projectiles = ProjectileManager::Get();
    ASSERT_TRUE(game->Click(static_cast<int>(p.x), static_cast<int>(p.y)));
    ASSERT_EQ(projectiles.GetCount(), 1u);
    // A long drag to the left while the rocket flies: the view glides for a while.
    game->MouseMove(900, 400);
    game->RightDown();
    game->Step();
    game->MouseMove(300, 400);
    game->Step();
    game->RightUp();
    game->Step();
    const SilhouetteManager& town = SilhouetteManager::Get();
    ASSERT_TRUE(town.IsPanning());
    ASSERT_TRUE(game->RunUntil([&] { return CrowManager::Get().IsAlarmRaised(); }, 2.0f));
    ASSERT_TRUE(town.IsPanning()) << "the rocket should strike while the view still glides";

    // The glide ends, and once reloaded the launcher fires again.
    EXPECT_TRUE(game->RunUntil([&] { return !town.IsPanning(); }, 3.0f));
    EXPECT_TRUE(game->RunUntil([&] { return projectiles.IsEmpty(); }, 3.0f));
    game->RunFor(1.0f);
    const std::size_t crowsLeft = CrowManager::Get().GetActiveCount();
    ASSERT_GT(crowsLeft, 0u) << "no crow left to aim at";
    game->MouseMove(512, 300);
    ASSERT_TRUE(game->Click(512, 300));
    EXPECT_EQ(projectiles.GetCount(), 1u) << "the launcher fired nothing after the glide";

    // Play the round out and close the window while the town scrolls on to the shop.
    ASSERT_TRUE(game->RunUntil([&] { return round->nextState != round; }, 60.0f));
    ASSERT_NE(dynamic_cast<StatePreGame*>(round->nextState), nullptr);
    game->RunFor(0.5f);
    ASSERT_EQ(game->CurrentScreen(), round) << "the scroll should still run";
    game->Close();
    EXPECT_FALSE(game->Step());
    EXPECT_EQ(game->Finish(), 0);
}

}  // namespace
