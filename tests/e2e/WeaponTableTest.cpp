// One round with each of the ten weapons, bought in the shop as a player buys them, played by the
// bot through the real frames. Every weapon must kill crows and score (the nuke removes the whole
// flock and scores nothing, which ends the game), and a round must leave nothing behind: no
// projectile or feather cloud alive once it is over, and no sprite kept from the pool. Each round
// saves a screenshot of its weapon's effect for review.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "e2e/PlayerBot.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "engine/GraphicsEngine.h"
#include "screens/StateGameComplete.h"
#include "screens/StatePreGame.h"
#include "ui/IUIText.h"
#include "weapons/BlackHole.h"
#include "weapons/GameSession.h"
#include "weapons/NuclearMissile.h"
#include "weapons/WeaponCatalogue.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/ProjectileManager.h"

namespace {

constexpr int kFlock = 250;
constexpr float kBotFrameTime = 1.0f / 30.0f;

// The sprites of the arrived shop that are free or held on purpose: the pool's free sprites,
// those of the shop's texts whose length changes from round to round (round, last round and price
// labels), and those of the crows and feathers the world keeps pooled for later rounds. A sprite
// that a round leaves behind (a projectile, a cloud, a crow not returned) makes it smaller.
std::size_t SpriteBalance(const StatePreGame& shop) {
    std::size_t balance = GraphicsEngine::Get().GetPoolSize();
    balance += shop.GetRoundText()->GetGlyphs().size();
    balance += shop.GetLastRoundText()->GetGlyphs().size();
    for (int i = 0; i < kWeaponCount; ++i) {
        balance += shop.GetPriceLabel(WeaponAt(i))->GetGlyphs().size();
    }
    const CrowManager& crows = CrowManager::Get();
    balance += crows.GetPoolCount() + crows.GetActiveCount();
    balance += FeatherManager::Get().GetFeatherPoolCount();
    return balance;
}

// The first projectile of that kind in flight; null when there is none.
template <class Kind>
const Kind* FindProjectile() {
    const ProjectileManager& projectiles = ProjectileManager::Get();
    for (std::size_t i = 0; i < projectiles.GetCount(); ++i) {
        if (const auto* found = dynamic_cast<const Kind*>(projectiles.GetProjectile(i))) {
            return found;
        }
    }
    return nullptr;
}

// What shows of the crows hit and not yet gone: those falling or swept along on screen, and the
// feather clouds of those that burst.
int HitsOnScreen() {
    const CrowManager& crows = CrowManager::Get();
    int hits = static_cast<int>(FeatherManager::Get().GetCloudCount());
    for (std::size_t i = 0; i < crows.GetActiveCount(); ++i) {
        const Crow* crow = crows.GetActiveCrow(i);
        const Vector2 p = crow->GetPosition();
        const bool onScreen = p.x > 0 && p.x < 1024 && p.y > 0 && p.y < 768;
        hits += crow->IsDying() && crow->IsVisible() && onScreen ? 1 : 0;
    }
    return hits;
}

// When the weapon's effect is on screen, for its review screenshot: the nuke's flash fading over
// the mushroom cloud and the feathers, the black hole pulling in the crows it caught, a
// projectile in flight among the hits of earlier shots, or several instant hits.
std::function<bool()> EffectShows(WeaponId weapon) {
    return [weapon] {
        if (weapon == WeaponId::Nuke) {
            const NuclearMissile* missile = FindProjectile<NuclearMissile>();
            return missile != nullptr && missile->AreFeathersDone() && missile->GetColor().a < 0.6f;
        }
        if (weapon == WeaponId::IonCannon) {
            const BlackHole* hole = FindProjectile<BlackHole>();
            return hole != nullptr && hole->GetState() == BlackHole::kHolding &&
                   hole->GetCaptured().size() >= 3;
        }
        if (GetWeaponEntry(weapon)->hitRadius > 0.0f) {
            return HitsOnScreen() >= 3;
        }
        return !ProjectileManager::Get().IsEmpty() && HitsOnScreen() >= 2;
    };
}

class WeaponTable : public ScriptedRunTest {};

TEST_F(WeaponTable, EachWeaponKillsAndScoresAndLeavesNothingBehind) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(game, nullptr);
    const std::string shots = ScreenshotFolder();
    ASSERT_TRUE(WaitForMenu(*game));
    // Enough to buy every weapon in turn, whatever the rounds score.
    GameSession& session = GameSession::Get();
    for (int i = 0; i < kWeaponCount; ++i) {
        session.score += GetWeaponEntry(WeaponAt(i))->price;
    }
    StatePreGame* shop = OpenShop(*game);
    ASSERT_NE(shop, nullptr);

    PlayerBot bot(*game, kBotFrameTime);
    std::size_t previousBalance = 0;
    for (int i = 0; i < kWeaponCount; ++i) {
        const WeaponId weapon = WeaponAt(i);
        SCOPED_TRACE(std::string("weapon ") + std::to_string(i));
        if (i > 1) {
            // Only the rounds after the first round's shop: the first round makes the flock.
            EXPECT_EQ(SpriteBalance(*shop), previousBalance);
        }
        previousBalance = SpriteBalance(*shop);
        ASSERT_TRUE(bot.TakeWeapon(weapon));
        bot.ScreenshotDuringRound(shots + "/weapon-" + std::to_string(i) + ".png", 0.0f,
                                  EffectShows(weapon));
        RoundRecord record;
        ASSERT_TRUE(bot.PlayRound(record)) << FormatRounds(bot.Rounds());
        EXPECT_TRUE(record.screenshotSaved) << "the effect never showed";
        EXPECT_EQ(record.spawned, kFlock);
        EXPECT_GT(record.killed, 0);
        if (weapon == WeaponId::Nuke) {
            EXPECT_EQ(record.killed, kFlock);
            EXPECT_EQ(record.points, 0);
            ASSERT_NE(WaitForGameComplete(*game), nullptr);
        } else {
            EXPECT_GT(record.points, 0);
            shop = WaitForShop(*game);
            ASSERT_NE(shop, nullptr);
        }
        EXPECT_TRUE(ProjectileManager::Get().IsEmpty());
        EXPECT_TRUE(FeatherManager::Get().IsEmpty());
        EXPECT_EQ(CrowManager::Get().GetActiveCount(), 0u);
    }
    std::printf("%s", FormatRounds(bot.Rounds()).c_str());
    EXPECT_TRUE(game->ErrorLogLines().empty());
}

}  // namespace
