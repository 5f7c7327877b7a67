// A paused round stands still: no crow, arrow or view moves, the reload bar and the flock's alarm
// wait and no sound starts, whatever the player does with the mouse; the plate shows Resume and
// Quit to menu. P and Escape pause and resume, losing the focus pauses, Resume plays on, and Quit
// to menu ends the game as the shop's Back does.
#include <gtest/gtest.h>

#include <vector>

#include "app/WindowMessage.h"
#include "e2e/PlayerBot.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "screens/PausePlate.h"
#include "screens/StateMenu.h"
#include "screens/StatePlay.h"
#include "support/SoundRecorder.h"
#include "ui/IUIButton.h"
#include "ui/IUIImage.h"
#include "ui/IUIStatusBar.h"
#include "weapons/GameSession.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalogue.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/ProjectileManager.h"
#include "world/SilhouetteManager.h"

namespace {

// Everything of a round that moves or counts, at one moment.
struct RoundSnapshot {
    std::vector<Vector2> crows;
    std::vector<Vector2> projectiles;
    float reloadBar = 0.0f;
    float alarmTimer = 0.0f;
    float scroll = 0.0f;
};

RoundSnapshot Snapshot(const StatePlay& round) {
    RoundSnapshot snapshot;
    const CrowManager& crows = CrowManager::Get();
    for (std::size_t i = 0; i < crows.GetActiveCount(); ++i) {
        snapshot.crows.push_back(crows.GetActiveCrow(i)->GetPosition());
    }
    const ProjectileManager& projectiles = ProjectileManager::Get();
    for (std::size_t i = 0; i < projectiles.GetCount(); ++i) {
        snapshot.projectiles.push_back(projectiles.GetProjectile(i)->GetPosition());
    }
    snapshot.reloadBar = round.GetReloadBar()->value;
    snapshot.alarmTimer = crows.GetAlarmTimer();
    snapshot.scroll = SilhouetteManager::Get().GetScroll();
    return snapshot;
}

// How many positions differ between two lists of the same objects (a changed count counts all).
int Moved(const std::vector<Vector2>& before, const std::vector<Vector2>& after) {
    if (before.size() != after.size()) {
        return static_cast<int>(std::max(before.size(), after.size()));
    }
    int moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        moved += before[i].x != after[i].x || before[i].y != after[i].y ? 1 : 0;
    }
    return moved;
}

const Crow* PerchedCrowInView() {
    const CrowManager& crows = CrowManager::Get();
    for (std::size_t i = 0; i < crows.GetActiveCount(); ++i) {
        const Crow* crow = crows.GetActiveCrow(i);
        const Vector2 p = crow->GetPosition();
        if (crow->IsIdle() && p.x > 100 && p.x < 924 && p.y > 100 && p.y < 700) {
            return crow;
        }
    }
    return nullptr;
}

int Luminance(Rgba pixel) {
    return (30 * pixel.r + 59 * pixel.g + 11 * pixel.b) / 100;
}

// Three seconds of a paused round (longer than the flock's alarm delay) in which the player
// presses, drags with both buttons and moves the mouse off the plate's buttons: nothing of the
// round may change and no sound may be asked for.
void ExpectStandsStill(ScriptedRun& game, StatePlay& round) {
    ASSERT_TRUE(round.IsPaused());
    const RoundSnapshot before = Snapshot(round);
    const SoundRecorder heard;
    game.MouseMove(250, 300);
    game.LeftDown();
    game.RightDown();
    game.Step();
    game.MouseMove(100, 600);
    game.RunFor(1.5f);
    game.LeftUp();
    game.RightUp();
    game.RunFor(1.5f);

    EXPECT_TRUE(round.IsPaused());
    const RoundSnapshot after = Snapshot(round);
    EXPECT_EQ(Moved(before.crows, after.crows), 0) << "crows moved while paused";
    EXPECT_EQ(Moved(before.projectiles, after.projectiles), 0) << "a projectile moved";
    EXPECT_EQ(before.reloadBar, after.reloadBar) << "the reload bar went on filling";
    EXPECT_EQ(before.alarmTimer, after.alarmTimer) << "the flock's alarm counted down";
    EXPECT_EQ(before.scroll, after.scroll) << "the view moved";
    EXPECT_TRUE(heard.All().empty())
        << "a sound was asked for: " << ::testing::PrintToString(heard.Ids());
}

class Pause : public ScriptedRunTest {};

TEST_F(Pause, ARoundStandsStillWhilePausedAndGoesOnAfterResume) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(WaitForMenu(*game));
    // Pausing is for rounds only: P in the menu does nothing there.
    game->Key('P');
    ASSERT_TRUE(game->Step());
    // The rocket launcher: its rocket flies for a while, and it reloads for a second.
    StatePlay* round = StartRoundWith(*game, WeaponId::RocketLauncher);
    ASSERT_NE(round, nullptr);
    const PausePlate* plate = round->GetPausePlate();
    ASSERT_FALSE(plate->IsShown());

    // A shot at a perched crow: the rocket flies and the launcher reloads. P pauses at once.
    const Crow* target = PerchedCrowInView();
    ASSERT_NE(target, nullptr);
    const Vector2 aim = target->GetPosition();
    game->MouseMove(static_cast<int>(aim.x), static_cast<int>(aim.y));
    game->Step();
    ASSERT_TRUE(game->Click(static_cast<int>(aim.x), static_cast<int>(aim.y)));
    ASSERT_EQ(ProjectileManager::Get().GetCount(), 1u) << "the launcher did not shoot";
    ASSERT_TRUE(game->Step());  // the bar shows the frame before's reload
    const float reloadAtPause = round->GetReloadBar()->value;
    ASSERT_GT(reloadAtPause, 0.0f);
    ASSERT_LT(reloadAtPause, 1.0f);
    game->Key('P');
    ASSERT_TRUE(game->Step());
    EXPECT_TRUE(plate->IsShown());
    EXPECT_FALSE(Weapon::crosshair->IsVisible()) << "the crosshair should give way to the pointer";
    {
        SCOPED_TRACE("paused with P, the rocket in flight");
        ExpectStandsStill(*game, *round);
    }
    // The plate in the middle of the dimmed round: its dark panel and the orange Resume button.
    game->SaveScreenshot(ScreenshotFolder() + "/round-paused.png");
    EXPECT_LT(Luminance(game->PixelAt(512, 275)), 40);
    const Rgba resume = game->PixelAt(436, 370);
    EXPECT_GT(resume.r, 200);
    EXPECT_LT(resume.b, 120);

    // The same key plays on: the rocket flies on and strikes, the launcher reloads, the flock
    // takes off.
    const RoundSnapshot paused = Snapshot(*round);
    game->Key('P');
    ASSERT_TRUE(game->Step());
    EXPECT_FALSE(round->IsPaused());
    EXPECT_FALSE(plate->IsShown());
    EXPECT_TRUE(Weapon::crosshair->IsVisible());
    ASSERT_TRUE(game->RunFor(0.2f));
    EXPECT_NE(round->GetReloadBar()->value, paused.reloadBar) << "the launcher stopped reloading";
    EXPECT_NE(Moved(paused.projectiles, Snapshot(*round).projectiles), 0) << "the rocket stopped";
    ASSERT_TRUE(game->RunUntil([] { return CrowManager::Get().IsFlockScared(); }, 6.0f))
        << "the flock never took off after the resume";
    ASSERT_TRUE(game->RunFor(0.2f));

    // Losing the focus pauses the round with the flock in the air; Resume on the plate plays on.
    game->LoseFocus();
    ASSERT_TRUE(game->Step());
    ASSERT_TRUE(round->IsPaused()) << "losing the focus did not pause";
    {
        SCOPED_TRACE("paused by the focus loss, the flock in flight");
        ExpectStandsStill(*game, *round);
    }
    const RoundSnapshot flying = Snapshot(*round);
    ASSERT_TRUE(ClickButton(*game, plate->GetResumeButton()));
    EXPECT_FALSE(round->IsPaused());
    ASSERT_TRUE(game->RunFor(0.2f));
    EXPECT_GT(Moved(flying.crows, Snapshot(*round).crows), 0) << "the flock did not fly on";
    ASSERT_EQ(round->nextState, round) << "the round ended before it could be given up";

    // Escape pauses as P does; Quit to menu gives the game up: the town scrolls to a new menu
    // with its music, and the session starts over.
    GameSession::Get().score = 4321;
    GameSession::Get().round = 5;
    game->Key(kKeyEscape);
    ASSERT_TRUE(game->Step());
    ASSERT_TRUE(round->IsPaused());
    const SoundRecorder heard;
    ASSERT_TRUE(ClickButton(*game, plate->GetQuitButton()));
    EXPECT_EQ(heard.Count(SoundId::Menu), 1) << "the menu music did not come back";
    ASSERT_TRUE(WaitForMenu(*game));
    EXPECT_EQ(GameSession::Get().score, 0);
    EXPECT_EQ(GameSession::Get().round, 0);

    // A new game with the bow, given up at once, with the flock on its perches and an arrow in
    // flight: nothing of the round is left in the menu's world.
    ASSERT_NE(OpenShop(*game), nullptr);
    round = StartRound(*game);
    ASSERT_NE(round, nullptr);
    const Crow* perched = PerchedCrowInView();
    ASSERT_NE(perched, nullptr);
    const Vector2 at = perched->GetPosition();
    game->MouseMove(static_cast<int>(at.x), static_cast<int>(at.y));
    game->Step();
    ASSERT_TRUE(game->Click(static_cast<int>(at.x), static_cast<int>(at.y)));
    ASSERT_EQ(ProjectileManager::Get().GetCount(), 1u) << "the bow did not shoot";
    game->LoseFocus();
    ASSERT_TRUE(game->Step());
    ASSERT_TRUE(round->IsPaused());
    ASSERT_TRUE(ClickButton(*game, round->GetPausePlate()->GetQuitButton()));
    ASSERT_TRUE(WaitForMenu(*game));
    EXPECT_TRUE(ProjectileManager::Get().IsEmpty());
    EXPECT_TRUE(FeatherManager::Get().IsEmpty());
    const CrowManager& crows = CrowManager::Get();
    EXPECT_LE(crows.GetActiveCount(), 15u) << "crows of the round were left";
    for (std::size_t i = 0; i < crows.GetActiveCount(); ++i) {
        const Crow* crow = crows.GetActiveCrow(i);
        const Vector2 p = crow->GetPosition();
        EXPECT_TRUE(!crow->IsIdle() || (p.x >= 0 && p.x <= 1024))
            << "a menu crow sits off screen at " << p.x;
    }
    EXPECT_NE(OpenShop(*game), nullptr) << "no new game after the round was given up";
    EXPECT_TRUE(game->ErrorLogLines().empty());
}

}  // namespace
