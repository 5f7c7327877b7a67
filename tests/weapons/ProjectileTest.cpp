// The five projectiles: flight, hit rules, effects and scoring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "weapons/Arrow.h"
#include "weapons/BlackHole.h"
#include "weapons/Cat.h"
#include "weapons/NuclearMissile.h"
#include "weapons/Rocket.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponFixture.h"
#include "world/Cloud.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/ProjectileManager.h"

namespace {

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class ProjectileTest : public WeaponTest {
protected:
    // Hands the projectile to the manager, which owns it from now on.
    template <class P>
    static P* Launch(P* projectile) {
        // The manager drops a projectile once its Update returns false, so the returned pointer
        // may be read only while InFlight is true.
        ProjectileManager::Get().Add(projectile);
        return projectile;
    }
    // Compares addresses without reading through the argument, so it also works for a projectile
    // that is already gone.
    static bool InFlight(const Projectile* projectile) {
        const ProjectileManager& manager = ProjectileManager::Get();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            if (manager.GetProjectile(i) == projectile) {
                return true;
            }
        }
        return false;
    }
    // Updates until the arrow has struck (0.3 s in steps of 0.05 s).
    static void Strike() { RunWorld(0.3f, 0.05f); }
};

TEST_F(ProjectileTest, ArrowThatMissesShrinksAwayInAnotherThirdOfASecond) {
    Arrow* arrow = Launch(new Arrow({300.0f, 300.0f}));
    Strike();
    ASSERT_TRUE(InFlight(arrow));
    EXPECT_EQ(arrow->GetState(), Arrow::kMissed);
    // Counted from the strike, the three runs end at 0.15, 0.25 and 0.3 s: half size, still there,
    // gone. Half of the time leaves 8 of 16 pixels.
    RunWorld(0.15f, 0.05f);
    ASSERT_TRUE(InFlight(arrow));
    EXPECT_NEAR(arrow->GetSize().x, 8.0f, 0.01f);  // half the time, half the size
    RunWorld(0.1f, 0.05f);
    ASSERT_TRUE(InFlight(arrow));
    RunWorld(0.05f, 0.05f);
    EXPECT_FALSE(InFlight(arrow));
    EXPECT_EQ(Score(), 0);
    // A miss doesn't startle the flock.
    EXPECT_FALSE(CrowManager::Get().IsAlarmRaised());
}

// The mean is written out by hand: (100 + 50) / 2 = 75 and (0 - 20) / 2 = -10 for the first case.
struct CarryCase {
    Vector2 first, second;  // the crows' velocities
    Vector2 mean;
};

class ArrowCarryTest : public ProjectileTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(ArrowCarryTest, ArrowCarriesEveryCrowAtItsPointAndTakesTheirMeanVelocity) {
    const CarryCase& c = GetParam();
    const Vector2 target{400.0f, 300.0f};
    // Both crows stand on the target point, and their different scales make the mean size of 0.5
    // tell from either one.
    Crow* a = SpawnCrow(target.x, target.y, 0.6f);
    Crow* b = SpawnCrow(target.x, target.y, 0.4f);
    a->SetVelocity(c.first);
    b->SetVelocity(c.second);
    Arrow* arrow = Launch(new Arrow(target));
    // Five steps stop one short of the strike, so that the position just before it can be read.
    // The sixth step updates the projectiles alone, which keeps the flock's own update from moving
    // the crows.
    RunWorld(0.25f, 0.05f);
    const Vector2 before = arrow->GetPosition();
    ProjectileManager::Get().Update(0.05f);

    ASSERT_EQ(arrow->GetState(), Arrow::kCarrying);
    ASSERT_EQ(arrow->GetCrows(), (std::vector<Crow*>{a, b}));
    for (Crow* crow : {a, b}) {
        EXPECT_TRUE(crow->IsDying());
        EXPECT_EQ(crow->GetDeathKind(), 6);
        EXPECT_EQ(crow->GetCarrier(), arrow);
    }
    EXPECT_NEAR(arrow->GetCrowSize(), 0.5f, 1e-6f);
    // The strike frame ends with gravity on the mean velocity.
    EXPECT_NEAR(arrow->GetVelocity().x, c.mean.x, 1e-3f);
    // For the first case -10 + 400 x 0.05 = 10: gravity has already acted for one step.
    EXPECT_NEAR(arrow->GetVelocity().y, c.mean.y + 400.0f * 0.05f, 1e-3f);
    // The arrow steps 10 pixels along the mean flight, or straight down when there is none.
    const float len = std::hypot(c.mean.x, c.mean.y);
    // A mean of zero has no direction and dividing by its length would fail, so the expected step
    // is straight down.
    const Vector2 d = len > 0.0f ? Vector2{c.mean.x / len, c.mean.y / len} : Vector2{0, 1};
    const Vector2 v = arrow->GetVelocity();
    EXPECT_NEAR(arrow->GetPosition().x, before.x + d.x * 10.0f + v.x * 0.05f, 1e-3f);
    // For the cancelled flights this is before.y + 10 + 20 x 0.05 = before.y + 11, with x
    // unchanged.
    EXPECT_NEAR(arrow->GetPosition().y, before.y + d.y * 10.0f + v.y * 0.05f, 1e-3f);
    // Hung along the shaft behind the point, crowSize x 10 apart.
    EXPECT_NEAR(Distance(a->GetPosition(), arrow->GetPosition()), 0.5f * 5.0f, 1e-3f);
    // With a crow size of 0.5 the first crow hangs 2.5 pixels from the arrow and the second 5
    // pixels from the first.
    EXPECT_NEAR(Distance(a->GetPosition(), b->GetPosition()), 0.5f * 10.0f, 1e-3f);
    EXPECT_EQ(a->GetRotation(), arrow->GetRotation());

    // Two kills at once are worth 324 points, not twice the 100 of a single kill.
    EXPECT_EQ(Score(), 324);
    EXPECT_EQ(Weapon::multiKillCount, 2);
    const std::vector<SoundId> played = sounds.Ids();
    // One hit sound and one cry, although two crows were struck.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], SoundId::BowHit);
    EXPECT_TRUE(IsCrowCry(played[1]));
    // The flock waits three seconds before it takes off.
    EXPECT_TRUE(CrowManager::Get().IsAlarmRaised());
    EXPECT_FLOAT_EQ(CrowManager::Get().GetAlarmTimer(), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Flights, ArrowCarryTest,
    ::testing::Values(CarryCase{{100.0f, 0.0f}, {50.0f, -20.0f}, {75.0f, -10.0f}},
                      // Opposite flights cancel out: the arrow then only falls.
                      CarryCase{{100.0f, 0.0f}, {-100.0f, 0.0f}, {0.0f, 0.0f}}));

TEST_F(ProjectileTest, CarryingArrowKeepsItsCrowsUntilItsTruncatedPositionLeavesTheScreen) {
    Crow* crow = SpawnCrow(500.0f, 300.0f);
    Arrow* arrow = Launch(new Arrow({500.0f, 300.0f}));
    Strike();
    ASSERT_EQ(arrow->GetState(), Arrow::kCarrying);

    // -0.5 truncates to 0, which still counts as on the screen, while -1 further down does not.
    arrow->SetPosition(-0.5f, 400.0f);
    // Update is called on the arrow itself with no time passing: it stays where it was put, and
    // the manager doesn't remove it when it returns false, so its state can still be read.
    EXPECT_TRUE(arrow->Update(0.0f));
    EXPECT_EQ(crow->GetCarrier(), arrow);
    // Right and bottom allow 64 pixels beyond the 1024 x 768 screen, and the limit itself is still
    // inside.
    arrow->SetPosition(1088.0f, 832.0f);
    EXPECT_TRUE(arrow->Update(0.0f));

    arrow->SetPosition(-1.0f, 400.0f);
    EXPECT_FALSE(arrow->Update(0.0f));
    // Leaving the screen cuts the link on both sides, so neither the arrow nor the crow keeps a
    // pointer to the other.
    EXPECT_TRUE(arrow->GetCrows().empty());
    EXPECT_EQ(crow->GetCarrier(), nullptr);
    EXPECT_EQ(crow->GetDeathKind(), 5);
    // The crow vanishes at its next update.
    CrowManager::Get().Update(0.01f);
    EXPECT_EQ(CrowManager::Get().GetActiveCount(), 0u);
}

TEST_F(ProjectileTest, CarriedCrowSwallowedByABlackHoleLeavesTheArrowAtOnce) {
    Crow* crow = SpawnCrow(500.0f, 300.0f);
    Arrow* arrow = Launch(new Arrow({500.0f, 300.0f}));
    Strike();
    ASSERT_EQ(arrow->GetCrows(), std::vector<Crow*>{crow});
    // Opened right at the crow hanging on the arrow, so two projectiles have a claim on the same
    // crow.
    Launch(new BlackHole(crow->GetPosition()));
    // Gives the hole up to 20 x 0.05 = 1 s and stops as soon as the arrow has let go. The flock
    // isn't updated meanwhile, so the crow can still be examined afterwards.
    for (int i = 0; i < 20 && !arrow->GetCrows().empty(); ++i) {
        ProjectileManager::Get().Update(0.05f);
    }
    ASSERT_TRUE(arrow->GetCrows().empty());
    EXPECT_EQ(crow->GetCarrier(), nullptr);
    EXPECT_EQ(crow->GetDeathKind(), 5);
    // Pooled at the flock's next update while the arrow flies on without it.
    CrowManager::Get().Update(0.05f);
    EXPECT_EQ(CrowManager::Get().GetActiveCount(), 0u);
    ASSERT_TRUE(InFlight(arrow));
    // The crow is back in the pool by now, and the arrow must get through another update without
    // it.
    ProjectileManager::Get().Update(0.05f);
    EXPECT_TRUE(arrow->GetCrows().empty());
}

TEST_F(ProjectileTest, BlackHolePullsWithinItsReachAndCatchesWithinItsCore) {
    const Vector2 centre{500.0f, 300.0f};
    BlackHole* hole = Launch(new BlackHole(centre));
    EXPECT_EQ(hole->GetPullRadius(), 0.0f);
    // The hole opens from a pull radius of 0 to its full reach of 172.8 pixels, 1.35 times 128,
    // within these 0.2 s.
    RunWorld(0.2f, 0.05f);
    ASSERT_EQ(hole->GetState(), BlackHole::kHolding);
    EXPECT_NEAR(hole->GetPullRadius(), 172.8f, 1e-3f);

    // The core is the inner 96 pixels (0.75 of the hole's 128).
    Crow* inside = SpawnCrow(centre.x + 95.0f, centre.y);
    // At 97 pixels the crow is one outside the core of 96 but well inside the reach: it is pulled,
    // not caught. The one at 174 lies just beyond 172.8 and must not move.
    Crow* outside = SpawnCrow(centre.x - 97.0f, centre.y);
    Crow* beyond = SpawnCrow(centre.x, centre.y + 174.0f);
    // The step is tiny so that the pull can't draw the crow at 97 pixels into the core within it.
    ProjectileManager::Get().Update(0.001f);
    EXPECT_TRUE(inside->IsDying());
    EXPECT_EQ(inside->GetDeathKind(), 1);
    EXPECT_EQ(hole->GetCaptured().count(inside), 1u);
    EXPECT_FALSE(outside->IsDying());
    EXPECT_LT(Distance(outside->GetPosition(), centre), 97.0f);
    EXPECT_EQ(beyond->GetPosition().y, centre.y + 174.0f);
}

TEST_F(ProjectileTest, BlackHoleScoresWhatItSwallowedOnlyWhenItCloses) {
    const Vector2 centre{500.0f, 300.0f};
    SpawnCrow(centre.x + 40.0f, centre.y);
    SpawnCrow(centre.x, centre.y - 60.0f);
    BlackHole* hole = Launch(new BlackHole(centre));
    const std::size_t cloudsBefore = FeatherManager::Get().GetCloudCount();
    // The hole is still open after 3.35 s and gone after 3.45 s.
    RunWorld(3.35f, 0.05f, true);
    ASSERT_TRUE(InFlight(hole));
    EXPECT_EQ(Score(), 0);
    // A caught crow is either still being drawn in or already swallowed; the sum is 2 however far
    // each has come.
    EXPECT_EQ(hole->GetSwallowed() + static_cast<int>(hole->GetCaptured().size()), 2);
    RunWorld(0.1f, 0.05f, true);
    EXPECT_FALSE(InFlight(hole));
    // Both crows are scored together as two kills, and a single feather cloud appears for them.
    EXPECT_EQ(Score(), 324);
    EXPECT_EQ(FeatherManager::Get().GetCloudCount(), cloudsBefore + 1);
    // The black hole's catch is no multi-kill of a shot.
    EXPECT_EQ(Weapon::multiKillCount, 0);
}

TEST_F(ProjectileTest, BlackHoleThatCaughtNothingGivesNoPointsAndNoFeathers) {
    BlackHole* hole = Launch(new BlackHole({300.0f, 300.0f}));
    const std::size_t cloudsBefore = FeatherManager::Get().GetCloudCount();
    // The same 3.45 s after which a hole with a catch has closed, so an empty one lives no longer
    // and no shorter.
    RunWorld(3.45f, 0.05f);
    EXPECT_FALSE(InFlight(hole));
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(FeatherManager::Get().GetCloudCount(), cloudsBefore);
}

TEST_F(ProjectileTest, CatThatLandsOnNoCrowKeepsFallingAndVanishes) {
    Cat* cat = Launch(new Cat({300.0f, 300.0f}));
    // The cat reaches its target within 0.5 s. The runs after it end at 0.95 s, still falling, and
    // at 1.0 s, gone.
    RunWorld(0.5f, 0.05f);
    ASSERT_TRUE(InFlight(cat));
    EXPECT_EQ(cat->GetState(), Cat::kMissed);
    EXPECT_EQ(cat->GetCloud(), nullptr);
    RunWorld(0.45f, 0.05f);
    EXPECT_TRUE(InFlight(cat));
    RunWorld(0.05f, 0.05f);
    EXPECT_FALSE(InFlight(cat));
    // Without a crow there is neither a hit sound nor an alarm.
    EXPECT_TRUE(sounds.All().empty());
    EXPECT_FALSE(CrowManager::Get().IsAlarmRaised());
}

TEST_F(ProjectileTest, CatThatLandsSitsTwoSecondsInItsCloudCatchingLateCrows) {
    const Vector2 target{300.0f, 300.0f};
    Crow* first = SpawnCrow(target.x + 20.0f, target.y);
    // Too far away to be struck by the landing, unlike the first crow at 20 pixels.
    Crow* far = SpawnCrow(target.x + 60.0f, target.y);
    Cat* cat = Launch(new Cat(target));
    RunWorld(0.5f, 0.05f);
    ASSERT_EQ(cat->GetState(), Cat::kLanded);
    EXPECT_TRUE(first->IsDying());
    EXPECT_EQ(first->GetDeathKind(), 0);
    EXPECT_FALSE(far->IsDying());
    EXPECT_NE(cat->GetCloud(), nullptr);
    EXPECT_FALSE(cat->IsVisible());
    EXPECT_EQ(sounds.Ids(), (std::vector<SoundId>{SoundId::BowHit, SoundId::CatHit}));
    EXPECT_TRUE(CrowManager::Get().IsAlarmRaised());
    // Knocked toward the cat: 200 x scale pixels a second.
    EXPECT_NEAR(first->GetVelocity().x, -200.0f * 0.6f, 1e-3f);

    // A crow that comes within 36 pixels during the cloud is knocked out silently.
    RunWorld(1.0f, 0.05f);
    // Placed a second after the landing and 30 pixels above the target, within the 36 pixel reach.
    Crow* late = SpawnCrow(target.x, target.y - 30.0f);
    RunWorld(0.1f, 0.05f);
    EXPECT_TRUE(late->IsDying());
    EXPECT_EQ(cat->GetHits(), 2);
    EXPECT_EQ(sounds.All().size(), 2u);
    // The points wait until the cat is gone, so that late crows count towards the same total.
    EXPECT_EQ(Score(), 0);
    // Since the landing 1.0 + 0.1 + 0.85 = 1.95 s have passed, just short of two seconds; the next
    // run passes them.
    RunWorld(0.85f, 0.05f);
    ASSERT_TRUE(InFlight(cat));
    RunWorld(0.1f, 0.05f);
    EXPECT_FALSE(InFlight(cat));
    // The two crows were hit more than a second apart and still score as two at once, 324 instead
    // of 200.
    EXPECT_EQ(Score(), 324);
}

TEST_F(ProjectileTest, NuclearMissileFlashCoversTheScreenAndRemovesTheFlockForNoPoints) {
    Crow* perched[2] = {SpawnCrow(100.0f, 300.0f), SpawnCrow(900.0f, 500.0f, 0.4f)};
    Crow* falling = SpawnCrow(500.0f, 200.0f);
    // Already dying before the flash, so its death kind of 0 must survive while the perched crows
    // get 5.
    falling->Kill(0, 0.0f, 0.0f);
    NuclearMissile* missile = Launch(new NuclearMissile({300.0f, 400.0f}));
    // A step of zero time places the missile without moving it. The target at x 300 is in the left
    // half, so the outer side is the left: 300 - 75 = 225.
    ProjectileManager::Get().Update(0.0f);
    // It starts 400 pixels above the screen, 75 to the outer side of its target.
    EXPECT_NEAR(missile->GetPosition().x, 225.0f, 1e-3f);
    EXPECT_NEAR(missile->GetPosition().y, -400.0f, 1e-3f);
    // The flock is held until well after the impact.
    EXPECT_FLOAT_EQ(CrowManager::Get().GetAlarmTimer(), 50.0f);

    // The impact comes after 2.4 s, so the missile must be whole at 2.35 s and have exploded by
    // 2.45 s.
    RunWorld(2.35f, 0.05f);
    ASSERT_FALSE(missile->HasExploded());
    RunWorld(0.1f, 0.05f);  // 2.4 s, give or take the sums of the frame times
    ASSERT_TRUE(missile->HasExploded());
    for (Crow* crow : perched) {
        EXPECT_TRUE(crow->IsDying());
        EXPECT_EQ(crow->GetDeathKind(), 5);
    }
    EXPECT_EQ(falling->GetDeathKind(), 0);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(Weapon::multiKillCount, 0);
    ASSERT_NE(currentNukeCloud, nullptr);
    // The flash is a glow round ground zero that reaches past every edge of the screen.
    const Vector2 flash = missile->GetPosition(), size = missile->GetSize();
    EXPECT_LE(flash.x - size.x / 2.0f, 0.0f);
    EXPECT_GE(flash.x + size.x / 2.0f, 1024.0f);
    EXPECT_LE(flash.y - size.y / 2.0f, 0.0f);
    EXPECT_GE(flash.y + size.y / 2.0f, 768.0f);

    // Opaque until 3 s after the impact, then fading out until 6.5 s.
    RunWorld(2.95f, 0.05f);
    EXPECT_EQ(missile->GetColor().a, 1.0f);
    EXPECT_TRUE(missile->AreFeathersDone());
    // Since the impact 2.95 + 1.8 = 4.75 s have passed, the middle of the fade from 3 to 6.5 s,
    // which gives an alpha of 0.5.
    RunWorld(1.8f, 0.05f);
    EXPECT_NEAR(missile->GetColor().a, 0.5f, 1e-3f);
    // Brings the time since the impact to 6.4 s, and the last run to 6.5 s, where the fade ends.
    RunWorld(1.65f, 0.05f);
    ASSERT_TRUE(InFlight(missile));
    RunWorld(0.1f, 0.05f);
    EXPECT_FALSE(InFlight(missile));
}

TEST_F(ProjectileTest, RocketBlastReachesFartherAroundBiggerCrows) {
    EXPECT_FLOAT_EQ(Rocket::BlastRadius(0.6f), 80.0f);
    EXPECT_FLOAT_EQ(Rocket::BlastRadius(0.4f), 72.0f);

    Rocket* rocket = Launch(new Rocket({500.0f, 300.0f}));
    // Stops one step before the explosion, which comes at 0.5 s, so that crows can be placed by
    // the rocket's final position.
    RunWorld(0.45f, 0.05f);
    ASSERT_TRUE(InFlight(rocket));
    EXPECT_TRUE(CrowManager::Get().IsAlarmRaised());
    // Placed around where it stands now; its wobble has come to rest by the end.
    const Vector2 p = rocket->GetPosition();
    // dx and dy give the direction from the rocket. margin is the distance in pixels from the edge
    // of the blast: -1 is just inside, 1 just outside.
    struct Case {
        float scale, radius, dx, dy, margin;
    };
    const Case cases[] = {
        {0.6f, 80.0f, 1, 0, -1.0f},
        {0.6f, 80.0f, -1, 0, 1.0f},
        {0.4f, 72.0f, 0, -1, -1.0f},
        {0.4f, 72.0f, 0, 1, 1.0f},
    };
    std::vector<Crow*> crows;
    for (const Case& c : cases) {
        // Spawned at the origin first, because the hit size, which depends on the scale, is needed
        // to work out the real place.
        Crow* crow = SpawnCrow(0.0f, 0.0f, c.scale);
        const float half = c.dx != 0 ? crow->GetHitWidth() / 2 : crow->GetHitHeight() / 2;
        // The blast is measured to the near side of the hit box, not to the crow's centre, so half
        // the box is added: for the first crow half its hit width + 80 - 1.
        const float d = half + c.radius + c.margin;
        crow->SetPosition(p.x + c.dx * d, p.y + c.dy * d);
        crows.push_back(crow);
    }
    RunWorld(0.05f, 0.05f);
    ASSERT_FALSE(InFlight(rocket));
    for (std::size_t i = 0; i < crows.size(); ++i) {
        EXPECT_EQ(crows[i]->IsDying(), cases[i].margin < 0) << "crow " << i;
    }
    // Thrown away from the blast centre.
    EXPECT_EQ(crows[0]->GetDeathKind(), 4);
    // The first crow is to the right and is thrown towards positive x; the third is above, and
    // since y grows downwards it is thrown towards negative y.
    EXPECT_GT(crows[0]->GetImpact().x, 0.0f);
    EXPECT_LT(crows[2]->GetImpact().y, 0.0f);
    // Two of the four crows were inside, which gives the points for two kills and a single burst
    // sound.
    EXPECT_EQ(Score(), 324);
    EXPECT_EQ(Weapon::multiKillCount, 2);
    EXPECT_EQ(sounds.Count(SoundId::Poof), 1);
}

TEST_F(ProjectileTest, TwoRocketsExplodingInOneFrameScoreDifferentCrows) {
    // The crows stand at 500, 510 and 520, all well within the blast of both rockets.
    for (int i = 0; i < 3; ++i) {
        SpawnCrow(500.0f + 10.0f * static_cast<float>(i), 300.0f);
    }
    Launch(new Rocket({505.0f, 300.0f}));
    Launch(new Rocket({505.0f, 300.0f}));
    RunWorld(0.5f, 0.05f);
    EXPECT_TRUE(ProjectileManager::Get().IsEmpty());
    // The second rocket finds the crows already dying and doesn't count them. Scoring them twice
    // would give 1294.
    EXPECT_EQ(Score(), 647);  // three kills for the first rocket, none for the second
    // The rocket without a kill must not overwrite the count of 3 with 0, nor add a second burst
    // sound.
    EXPECT_EQ(Weapon::multiKillCount, 3);
    EXPECT_EQ(sounds.Count(SoundId::Poof), 1);
}

}  // namespace
