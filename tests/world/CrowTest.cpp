// The crow: visibility rule, poses and sheets, the die state's kinds and rotations, hit tests.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Random.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/WorldTestSupport.h"

namespace {

// Drives single crows through perching, flying and dying, and reads back their pose, motion and
// hit box. Each crow comes from the flock's manager, but the tests call StartFlying, Kill and
// Update on the crow itself, so a false result from Update is only observed and does not take the
// crow out of the flock. Spawning, taking off and changing pose all draw from the shared random
// generator, so a test that needs a certain outcome must seed right before the call that draws.
// Many expected sizes are a sheet frame in pixels times the spawn scale.
class CrowTest : public WorldTest {
protected:
    // The reference stays the property of the flock and must not be deleted. Spawning draws random
    // numbers, so a seed meant for a later step has to be set after this call.
    Crow& Spawn(float x, float y, float scale = 1.0f) {
        return *CrowManager::Get().SpawnCrow(SpawnPoint{x, y, scale});
    }
};

// Coordinates lose their fraction before the comparison: x -0.5 and y -0.9 both count as 0 and
// stay, while -1 is out. On the right 1024 still stays and 1025 does not. The last two rows show
// that a perched crow stays at any of these distances, even at x 5000.
TEST_F(CrowTest, OnScreenRuleTruncatesTowardZeroAndKeepsPerchedCrows) {
    struct Case {
        float x;
        float y;
        bool held;  // a crow that is not perched (kind 6 keeps it in place)
        bool stays;
    };
    const Case cases[] = {
        {-0.5f, 300.0f, true, true},   {-1.0f, 300.0f, true, false},
        {1024.0f, 300.0f, true, true}, {1025.0f, 300.0f, true, false},
        {500.0f, -0.9f, true, true},   {500.0f, 769.0f, true, false},
        {-1.0f, 300.0f, false, true},  {5000.0f, 300.0f, false, true},
    };
    for (const Case& c : cases) {
        Crow& crow = Spawn(c.x, c.y);
        if (c.held) {
            crow.Kill(6, 0.0f, 0.0f);
        }
        EXPECT_EQ(crow.Update(0.016f), c.stays) << "x " << c.x << " y " << c.y;
    }
}

TEST_F(CrowTest, PerchedPoseTwelveIsTheWideOne) {
    // A spawn takes the pose from its first draw modulo 13. The later change of pose draws the
    // hold time first, so the two need different seeding.
    SeedRand(SeedWhere(0, 13, 12));
    Crow& wide = Spawn(300.0f, 300.0f, 0.5f);
    // Pose 12 is 22 pixels wide where pose 5 is 16, so at scale 0.5 the hit widths are 11 and 8.
    // Its frame lies in column 12 % 4 = 0 and row 12 / 4 = 3, hence y = 96.
    EXPECT_FLOAT_EQ(wide.GetHitWidth(), 11.0f);
    EXPECT_FLOAT_EQ(wide.GetHitHeight(), 16.0f);
    EXPECT_FLOAT_EQ(wide.GetSize().x, 11.0f);
    EXPECT_TRUE(RectNear(TextureRectOf(wide), Rect{0.0f, 96.0f, 22.0f, 32.0f}));

    SeedRand(SeedWhere(0, 13, 5));
    Crow& narrow = Spawn(300.0f, 300.0f, 0.5f);
    EXPECT_FLOAT_EQ(narrow.GetHitWidth(), 8.0f);
    EXPECT_TRUE(RectNear(TextureRectOf(narrow), Rect{16.0f, 32.0f, 16.0f, 32.0f}));
}

TEST_F(CrowTest, SpawnedCrowFadesInOnceOnScreen) {
    Crow& crow = Spawn(300.0f, 300.0f);
    EXPECT_TRUE(crow.IsVisible());
    EXPECT_FLOAT_EQ(crow.GetColor().a, 0.0f);
    crow.Update(0.25f);
    EXPECT_FLOAT_EQ(crow.GetColor().a, 0.25f);
    // Alpha grows by one per second and is capped: 0.25 + 2.0 still gives 1.
    crow.Update(2.0f);
    EXPECT_FLOAT_EQ(crow.GetColor().a, 1.0f);
    EXPECT_GE(crow.GetSpeedFactor(), 0.9f);
    EXPECT_LE(crow.GetSpeedFactor(), 1.1f);
}

TEST_F(CrowTest, FlyingCrowClimbsAndFacesItsDirection) {
    // vx = 0 (first draw 50): mirrored frames (vx >= 0) and, as |vx| < |vy|, the top view.
    Crow& up = Spawn(300.0f, 300.0f, 0.5f);
    // Seeded after the spawn, whose own draws would otherwise use up the wanted number.
    SeedRand(SeedWhere(0, 100, 50));
    up.StartFlying();
    EXPECT_EQ(up.GetVelocity().x, 0.0f);
    EXPECT_LT(up.GetVelocity().y, 0.0f);
    EXPECT_TRUE(ShowsTexture(up, u"Graphics/KrakaFlygande.png"));
    EXPECT_FLOAT_EQ(up.GetSize().x, 58.0f * 0.5f);
    // The negative width mirrors the frame: it starts at the right edge, x = 58, and runs left.
    // The y of 56 skips the row of side views, which are 56 high.
    EXPECT_TRUE(RectNear(TextureRectOf(up), Rect{58.0f, 56.0f, -58.0f, 38.0f}));
    EXPECT_FLOAT_EQ(up.GetHitWidth(), 29.0f);
    EXPECT_FLOAT_EQ(up.GetHitHeight(), 19.0f);
    // Speed (scale + 0.6) x speedFactor x 120.
    EXPECT_NEAR(std::hypot(up.GetVelocity().x, up.GetVelocity().y),
                1.1f * up.GetSpeedFactor() * 120.0f, 0.01f);

    // Draws 0 and 39 give vx = -50, vy = -11: the side view, facing left as drawn.
    unsigned int seed = 1;
    // Two successive draws must match here, so seeds are tried until both do. The search itself
    // advances the generator, and so does the spawn below, which is why the seed is set again just
    // before StartFlying.
    for (;; ++seed) {
        SeedRand(seed);
        const int a = Rand() % 100;
        const int b = Rand() % 40;
        if (a == 0 && b == 39) {
            break;
        }
    }
    Crow& left = Spawn(300.0f, 300.0f, 0.5f);
    SeedRand(seed);
    left.StartFlying();
    EXPECT_LT(left.GetVelocity().x, 0.0f);
    EXPECT_TRUE(RectNear(TextureRectOf(left), Rect{0.0f, 0.0f, 38.0f, 56.0f}));
    // The side view is drawn 46 wide although its frame is 38, and the hit box follows the frame:
    // 23 against 19 at scale 0.5.
    EXPECT_FLOAT_EQ(left.GetSize().x, 46.0f * 0.5f);
    EXPECT_FLOAT_EQ(left.GetHitWidth(), 19.0f);

    // The wing beat 0, 1, 2, 1 at 0.1 s a frame (scaled by the speed factor).
    left.Update(0.1f / left.GetSpeedFactor() + 0.001f);
    // The added millisecond carries the time past the frame change in spite of rounding.
    EXPECT_TRUE(RectNear(TextureRectOf(left), Rect{38.0f, 0.0f, 38.0f, 56.0f}));
    EXPECT_LT(left.GetPosition().y, 300.0f);
}

// Kill has already moved the crow to its die state, and a take-off must not bring it back to life.
TEST_F(CrowTest, StartFlyingOnlyLeavesThePerch) {
    Crow& crow = Spawn(300.0f, 300.0f);
    crow.Kill(0, 0.0f, 0.0f);
    crow.StartFlying();
    EXPECT_TRUE(crow.IsDying());
}

TEST_F(CrowTest, FallingCrowTurnsHeadFirstFromItsFirstUpdate) {
    Crow& crow = Spawn(300.0f, 300.0f, 0.5f);
    crow.Kill(0, 0.0f, 0.0f);
    EXPECT_TRUE(ShowsTexture(crow, u"Graphics/KrakaFallande.png"));
    EXPECT_NEAR(AngleDistance(crow.GetRotation(), 90.0f), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(crow.GetHitWidth(), 16.0f);
    EXPECT_FLOAT_EQ(crow.GetHitHeight(), 28.0f);
    EXPECT_TRUE(crow.Update(0.1f));
    EXPECT_NEAR(AngleDistance(crow.GetRotation(), 0.0f), 0.0f, 0.01f);
    // Gravity 300 px/s^2.
    EXPECT_FLOAT_EQ(crow.GetVelocity().y, 30.0f);
    // Velocity is updated before position: 300 x 0.1 = 30, then 300 + 30 x 0.1 = 303. The reverse
    // order would leave y at 300 after the first step.
    EXPECT_FLOAT_EQ(crow.GetPosition().y, 303.0f);
}

TEST_F(CrowTest, HeldCrowKeepsItsVelocityAndSkeweredCrowStops) {
    Crow& held = Spawn(300.0f, 300.0f);
    held.StartFlying();
    // Copied before the kill because the take-off direction is random. Gravity over the half
    // second would add 150 to y, so equality shows that kind 1 does not fall.
    const Vector2 v = held.GetVelocity();
    held.Kill(1, 0.0f, 0.0f);
    held.Update(0.5f);
    EXPECT_FLOAT_EQ(held.GetVelocity().x, v.x);
    EXPECT_FLOAT_EQ(held.GetVelocity().y, v.y);

    Crow& skewered = Spawn(300.0f, 300.0f);
    skewered.StartFlying();
    skewered.Kill(6, 0.0f, 0.0f);
    skewered.Update(0.5f);
    EXPECT_FLOAT_EQ(skewered.GetVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(skewered.GetVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(skewered.GetPosition().x, 300.0f);
}

TEST_F(CrowTest, BurstingAndVanishingCrowsHideAtOnceAndFinishOneUpdateLater) {
    struct Case {
        DeathKind kind;
        int minFeathers;
        int maxFeathers;
    };
    // Kind 2 sheds a few feathers but stays visible and in play; kinds 3 and 4 burst and kind 5
    // leaves no feathers, and these three end at the next update.
    const Case cases[] = {{2, 3, 5}, {3, 18, 20}, {4, 20, 20}, {5, 0, 0}};
    for (const Case& c : cases) {
        // Empties the feather list so that cloud 0 below can only come from this crow.
        ClearWorld();
        Crow& crow = Spawn(300.0f, 300.0f, 0.5f);
        crow.Kill(c.kind, 30.0f, -40.0f);
        FeatherManager& feathers = FeatherManager::Get();
        const int launched =
            feathers.IsEmpty() ? 0 : static_cast<int>(feathers.GetCloud(0)->GetFeatherCount());
        EXPECT_GE(launched, c.minFeathers) << "kind " << c.kind;
        EXPECT_LE(launched, c.maxFeathers) << "kind " << c.kind;
        EXPECT_EQ(crow.IsVisible(), c.kind == 2) << "kind " << c.kind;
        // A vanishing crow never shows the falling sheet.
        EXPECT_EQ(ShowsTexture(crow, u"Graphics/KrakaFallande.png"), c.kind != 5);
        EXPECT_EQ(crow.Update(0.016f), c.kind == 2) << "kind " << c.kind;
    }
}

TEST_F(CrowTest, BlastThrowsFeathersAlongTheImpact) {
    Crow& crow = Spawn(300.0f, 300.0f, 0.5f);
    crow.Kill(4, 100.0f, 0.0f);
    const FeatherCloud* cloud = FeatherManager::Get().GetCloud(0);
    // The loop would pass on a cloud without feathers; the test above is what pins kind 4 at
    // exactly 20.
    ASSERT_NE(cloud, nullptr);
    for (std::size_t i = 0; i < cloud->GetFeatherCount(); ++i) {
        // Spread |impact| / (scale x 100) = 2: w = (2, 0) + direction / 2, so always rightwards.
        EXPECT_GT(cloud->GetFeather(i)->GetBurstVelocity().x, 400.0f);
    }
}

TEST_F(CrowTest, CrowIsKilledAndCountedOnce) {
    CrowManager& flock = CrowManager::Get();
    Crow& crow = Spawn(300.0f, 300.0f);
    crow.Kill(0, 1.0f, 2.0f);
    // A second kill changes nothing: the count, the kind and the impact of the first one stand.
    // Several weapons may reach the same crow, and each further hit would otherwise add to the
    // kills.
    crow.Kill(3, 5.0f, 5.0f);
    EXPECT_EQ(flock.GetKillCount(), 1);
    EXPECT_EQ(crow.GetDeathKind(), 0);
    EXPECT_FLOAT_EQ(crow.GetImpact().x, 1.0f);
    EXPECT_TRUE(crow.IsVisible());

    crow.Retire();
    crow.Kill(0, 0.0f, 0.0f);
    EXPECT_EQ(flock.GetKillCount(), 1);
    EXPECT_TRUE(crow.IsFinished());
}

TEST_F(CrowTest, HitTestIncludesTheBoxEdgesAndRoundsTheCorners) {
    Crow& crow = Spawn(500.0f, 400.0f);
    crow.Kill(6, 0.0f, 0.0f);  // a fixed 32 x 56 box
    const float hw = crow.GetHitWidth() / 2.0f;
    const float hh = crow.GetHitHeight() / 2.0f;
    ASSERT_FLOAT_EQ(hw, 16.0f);
    ASSERT_FLOAT_EQ(hh, 28.0f);
    struct Case {
        float dx;
        float dy;
        float radius;
        bool hit;
    };
    // The corner rows use a 3-4-5 triangle: a point 3 right of and 4 below the corner is exactly 5
    // away, so radius 5 hits and 4.9 misses. A test against a box merely widened by the radius
    // would wrongly accept 4.9.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, true},
        {hw, 0.0f, 0.0f, true},
        {-hw, -hh, 0.0f, true},
        {hw + 0.01f, 0.0f, 0.0f, false},
        {0.0f, -hh - 0.01f, 0.0f, false},
        {hw + 3.0f, 0.0f, 3.0f, true},
        {hw + 3.0f, 0.0f, 2.9f, false},
        {0.0f, hh + 5.0f, 5.0f, true},
        {hw + 3.0f, hh + 4.0f, 5.0f, true},
        {hw + 3.0f, hh + 4.0f, 4.9f, false},
        {-hw - 3.0f, hh + 4.0f, 5.0f, true},
        {-hw - 3.0f, -hh - 4.0f, 4.9f, false},
    };
    for (const Case& c : cases) {
        const Vector2 p{500.0f + c.dx, 400.0f + c.dy};
        EXPECT_EQ(crow.HitTest(p, c.radius), c.hit)
            << "offset (" << c.dx << ", " << c.dy << ") radius " << c.radius;
        const Vector2 o = crow.HitOffset(p, c.radius);
        if (c.hit) {
            EXPECT_FLOAT_EQ(o.x, c.dx);
            EXPECT_FLOAT_EQ(o.y, c.dy);
        } else {
            // A miss gives -20000 on both axes, since (0, 0) is a valid offset for a hit at the
            // centre.
            EXPECT_FLOAT_EQ(o.x, -20000.0f);
            EXPECT_FLOAT_EQ(o.y, -20000.0f);
        }
    }
}

TEST_F(CrowTest, PerchedCrowChangesPoseWhenItsTimeIsUp) {
    Crow& crow = Spawn(300.0f, 300.0f);
    const float hold = crow.GetPoseDuration();
    EXPECT_GE(hold, 3.0f);
    EXPECT_LE(hold, 9.93f + 1e-4f);
    // Stops 0.01 s short of the change; the later update of 0.02 s steps over it.
    crow.Update(hold - 0.01f);
    EXPECT_FLOAT_EQ(crow.GetPoseDuration(), hold);

    // The change draws the next hold time, then the pose.
    SeedRand(77);
    const float nextHold = static_cast<float>(Rand() % 100) * 0.07f + 3.0f;
    const int nextPose = Rand() % 13;
    // The same seed again, so the crow repeats the two draws just used to predict its hold time
    // and pose.
    SeedRand(77);
    crow.Update(0.02f);
    EXPECT_TRUE(crow.IsIdle());
    EXPECT_FLOAT_EQ(crow.GetPoseDuration(), nextHold);
    const float w = nextPose == 12 ? 22.0f : 16.0f;
    EXPECT_TRUE(
        RectNear(TextureRectOf(crow), Rect{static_cast<float>(nextPose % 4 * 16),
                                           static_cast<float>(nextPose / 4 * 32), w, 32.0f}));
}

}  // namespace
