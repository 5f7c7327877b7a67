// Feathers (launch, drift, fade, finish), feather clouds and their pools, cloud parts, the cat's
// and the nuke's clouds, and the multi-kill banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Random.h"
#include "world/Bonustext.h"
#include "world/Cloud.h"
#include "world/Feather.h"
#include "world/FeatherManager.h"
#include "world/WorldTestSupport.h"

namespace {

// Exercises the short-lived effects: feathers alone, feathers in pooled clouds, the two part
// clouds and the banner. A feather reports its end through the result of Update, and the feather
// manager then takes a finished cloud and its feathers back into its pools; cloud parts and the
// banner merely hide. Pool counts are compared with values read at the start of the test because
// the manager is shared. Most time steps are binary fractions such as 0.25 and 0.125, so their
// sums hit the limits exactly.
class EffectsTest : public WorldTest {};

TEST_F(EffectsTest, FeatherWithoutBurstPointsRoughlyDownAtLaunch) {
    Feather feather;
    EXPECT_FALSE(feather.IsVisible());
    // atan2(0, 0) = 0, so the launch rotation is 270 +- 22.5 (offsets 0 to 44).
    for (unsigned int seed = 1; seed <= 300; ++seed) {
        // The seeds sample the range; its two ends are then forced below, giving 270 - 22.5 =
        // 247.5 and 247.5 + 44 = 291.5. Launch can be called again on the same feather and starts
        // it afresh.
        SeedRand(seed);
        feather.Launch(SpawnPoint{500.0f, 300.0f, 0.6f}, Vector2{}, 1.0f, Vector2{});
        EXPECT_FLOAT_EQ(feather.GetBurstVelocity().x, 0.0f);
        EXPECT_FLOAT_EQ(feather.GetBurstVelocity().y, 0.0f);
        EXPECT_GE(feather.GetRotation(), 247.5f);
        EXPECT_LE(feather.GetRotation(), 291.5f);
        EXPECT_FLOAT_EQ(feather.GetHeading(), feather.GetRotation());
    }
    // The offset is the fourth draw of a launch.
    SeedRand(SeedWhere(3, 45, 0));
    feather.Launch(SpawnPoint{500.0f, 300.0f, 0.6f}, Vector2{}, 1.0f, Vector2{});
    EXPECT_FLOAT_EQ(feather.GetRotation(), 247.5f);
    SeedRand(SeedWhere(3, 45, 44));
    feather.Launch(SpawnPoint{500.0f, 300.0f, 0.6f}, Vector2{}, 1.0f, Vector2{});
    EXPECT_FLOAT_EQ(feather.GetRotation(), 291.5f);
    EXPECT_TRUE(feather.IsVisible());
    EXPECT_FLOAT_EQ(feather.GetColor().a, 1.0f);
}

TEST_F(EffectsTest, FeatherStartsOnTheFrameAfterItsRandomDrawWrappingAtTwelve) {
    Feather feather;
    struct Case {
        int r;
        Rect frame;
    };
    // The first frame is (r + 1) % 12 on a sheet of four columns, 32 x 16 each. Draw 11 wraps to
    // frame 0, draw 3 gives frame 4 at the start of the second row, and draw 10 gives frame 11,
    // column 3 of row 2.
    const Case cases[] = {{11, Rect{0.0f, 0.0f, 32.0f, 16.0f}},
                          {3, Rect{0.0f, 16.0f, 32.0f, 16.0f}},
                          {10, Rect{96.0f, 32.0f, 32.0f, 16.0f}}};
    for (const Case& c : cases) {
        // r is the third draw of a launch (after the phase and the phase rate).
        SeedRand(SeedWhere(2, 12, c.r));
        feather.Launch(SpawnPoint{500.0f, 300.0f, 0.6f}, Vector2{10.0f, 0.0f}, 1.0f, Vector2{});
        EXPECT_TRUE(RectNear(TextureRectOf(feather), c.frame)) << "r " << c.r;
    }
}

TEST_F(EffectsTest, FeatherFadesFromThreeSecondsAndIsFinishedAtFour) {
    Feather feather;
    // Launched near the top centre so that it stays on screen for its whole life; leaving the view
    // would end it early.
    feather.Launch(SpawnPoint{512.0f, 100.0f, 0.6f}, Vector2{}, 1.0f, Vector2{});
    for (int step = 1; step <= 16; ++step) {
        const bool alive = feather.Update(0.25f);
        const float age = 0.25f * static_cast<float>(step);
        EXPECT_FLOAT_EQ(feather.GetAge(), age);
        if (step == 16) {
            EXPECT_FALSE(alive) << "a feather is done at 4 s";
        } else {
            ASSERT_TRUE(alive) << "age " << age;
            // Alpha is the time left during the last second: 1 at age 3, 0.75 at 3.25 and 0.25 at
            // 3.75.
            EXPECT_FLOAT_EQ(feather.GetColor().a, age < 3.0f ? 1.0f : 4.0f - age) << age;
        }
    }
}

TEST_F(EffectsTest, FeatherLeavingTheScreenIsFinished) {
    Feather feather;
    feather.Launch(SpawnPoint{1000.0f, 300.0f, 1.0f}, Vector2{50.0f, 0.0f}, 10.0f, Vector2{});
    EXPECT_FLOAT_EQ(feather.GetBurstVelocity().x, 500.0f);
    // The burst of 50 x 10 = 500 px/s carries it about 50 pixels from x = 1000, past the right
    // edge, long before its age could end it.
    EXPECT_FALSE(feather.Update(0.1f));
}

TEST_F(EffectsTest, BurstVelocityHasNoEffectAfterPointEightSeconds) {
    Feather burst;
    Feather calm;
    SeedRand(5);
    // Both feathers launch from the same seed and so share every random draw; the burst is the
    // only difference between them.
    burst.Launch(SpawnPoint{512.0f, 100.0f, 0.6f}, Vector2{0.0f, 50.0f}, 1.0f, Vector2{});
    SeedRand(5);
    calm.Launch(SpawnPoint{512.0f, 100.0f, 0.6f}, Vector2{}, 1.0f, Vector2{});
    burst.Update(0.4f);
    calm.Update(0.4f);
    EXPECT_GT(burst.GetDirection().y, calm.GetDirection().y + 1.0f);
    // This step brings the age to 0.8 s, where the burst no longer counts.
    burst.Update(0.4f);
    calm.Update(0.4f);
    // The velocity of this frame, stored in the direction: k = 0 from here on.
    EXPECT_FLOAT_EQ(burst.GetDirection().x, calm.GetDirection().x);
    EXPECT_FLOAT_EQ(burst.GetDirection().y, calm.GetDirection().y);
    // Only the velocities meet again; the distance gained during the first step remains.
    EXPECT_GT(burst.GetPosition().y, calm.GetPosition().y);
}

TEST_F(EffectsTest, FeatherTurnsUprightAndSettles) {
    Feather feather;
    feather.Launch(SpawnPoint{512.0f, 100.0f, 0.6f}, Vector2{}, 1.0f, Vector2{});
    const float start = feather.GetHeading();  // 247.5 to 291.5: turns up through 360
    feather.Update(0.1f);
    // Turning runs at 90 degrees a second, so 0.1 s adds 9.
    EXPECT_NEAR(feather.GetHeading(), start + 9.0f, 1e-3f);
    // The farthest start, 247.5, needs 112.5 degrees to reach 360, about 13 steps in all. The
    // limit of 20 keeps a feather that never settles from hanging the test.
    for (int i = 0; i < 20 && !feather.IsSettled(); ++i) {
        feather.Update(0.1f);
    }
    EXPECT_TRUE(feather.IsSettled());
}

TEST_F(EffectsTest, FinishedCloudGoesBackToThePoolInTheSameUpdate) {
    FeatherManager& manager = FeatherManager::Get();
    const std::size_t feathers = manager.GetFeatherPoolCount();
    EXPECT_GE(feathers, static_cast<std::size_t>(FeatherManager::kInitialFeathers));
    const std::size_t clouds = manager.GetCloudPoolCount();

    FeatherCloud* cloud =
        manager.SpawnFeatherCloud(SpawnPoint{512.0f, 100.0f, 0.6f}, 3, 1.0f, Vector2{});
    EXPECT_FALSE(manager.IsEmpty());
    EXPECT_EQ(manager.GetFeatherPoolCount(), feathers - 3);
    // Still valid after the cloud is gone, because a finished feather goes back to the pool and is
    // not deleted.
    Feather* first = cloud->GetFeather(0);
    manager.Update(1.0f);
    EXPECT_EQ(manager.GetCloudCount(), 1u);
    // The age reaches 4 s here, so all three feathers finish in this one call and the cloud must
    // leave the list in the same call.
    manager.Update(3.0f);
    EXPECT_TRUE(manager.IsEmpty());
    // With an empty cloud pool the spawn had to make a cloud, which then joins the pool, giving 1.
    // Otherwise the borrowed cloud only restores the earlier count.
    EXPECT_EQ(manager.GetCloudPoolCount(), std::max<std::size_t>(clouds, 1));
    EXPECT_EQ(manager.GetFeatherPoolCount(), feathers);
    EXPECT_FALSE(first->IsVisible());
}

TEST_F(EffectsTest, BurstLargerThanThePoolMakesFeathersThatThenJoinIt) {
    FeatherManager& manager = FeatherManager::Get();
    const std::size_t pooled = manager.GetFeatherPoolCount();
    manager.SpawnFeatherCloud(SpawnPoint{512.0f, 284.0f, 0.7f}, static_cast<int>(pooled) + 10,
                              40.0f, Vector2{});
    EXPECT_EQ(manager.GetFeatherPoolCount(), 0u);
    manager.Update(5.0f);
    EXPECT_TRUE(manager.IsEmpty());
    // The ten extra feathers are kept, so the pool grows to the largest burst and a later one of
    // that size needs no new feathers.
    EXPECT_EQ(manager.GetFeatherPoolCount(), pooled + 10);
}

TEST_F(EffectsTest, CloudPartPulsesTurnsBackAndFadesInItsLastFifthSecond) {
    NukeCloud cloud(512.0f, 500.0f);
    ASSERT_EQ(cloud.GetPartCount(), 46u);
    Cloud::CloudPart& part = *cloud.GetPart(0);
    EXPECT_FLOAT_EQ(part.GetLife(), 2.0f);
    EXPECT_GE(part.GetSpin(), 0.5f);
    EXPECT_LE(part.GetPulse(), 2.23f + 1e-4f);

    // A copy, since the part moves: it rises 50 pixels in the first second but keeps its x, which
    // the last check relies on.
    const Vector2 before = part.GetPosition();
    cloud.Update(1.0f);
    EXPECT_FLOAT_EQ(part.GetPosition().y, before.y - 50.0f);
    EXPECT_FLOAT_EQ(part.GetColor().a, 1.0f);
    // Sense 0 turns towards larger angles and sense 1 towards smaller ones, at 90 degrees a second
    // times the part's spin.
    const float sense = part.GetSpinSense() == 0 ? 1.0f : -1.0f;
    EXPECT_NEAR(AngleDistance(part.GetRotation(),
                              part.GetBaseRotation() + sense * 1.0f * 90.0f * part.GetSpin()),
                0.0f, 1e-3f);
    EXPECT_GE(part.GetSize().x, part.GetPartSize() * 0.85f - 1e-3f);
    EXPECT_LE(part.GetSize().x, part.GetPartSize() * 1.05f + 1e-3f);

    cloud.Update(0.875f);
    // At age 1.875 there is 0.125 s left of the 2 s life, and the fade lasts 0.2 s: 0.125 / 0.2 =
    // 0.625.
    EXPECT_FLOAT_EQ(part.GetColor().a, 0.625f);
    EXPECT_TRUE(part.IsVisible());
    cloud.Update(0.125f);
    for (std::size_t i = 0; i < cloud.GetPartCount(); ++i) {
        EXPECT_FALSE(cloud.GetPart(i)->IsVisible()) << "every part lives exactly 2 s";
    }

    // Parts that have already faded out are moved as well.
    cloud.MoveParts(100.0f, 0.0f);
    EXPECT_FLOAT_EQ(part.GetPosition().x, before.x + 100.0f);
}

TEST_F(EffectsTest, MushroomCloudIsAStemBelowAndAMirroredCap) {
    NukeCloud cloud(500.0f, 500.0f);
    int stemBelow = 0;
    int capLeft = 0;
    int capRight = 0;
    for (std::size_t i = 0; i < cloud.GetPartCount(); ++i) {
        const Cloud::CloudPart& part = *cloud.GetPart(i);
        const Vector2 p = part.GetPosition();
        EXPECT_GE(part.GetPartSize(), 64.0f);
        EXPECT_LE(part.GetPartSize(), 95.0f);
        // The first 24 parts are the stem: 12 rows of two, 28 pixels apart, in columns 9 pixels
        // either side of the centre, each shifted at random by up to 4. The two columns turn in
        // opposite senses.
        if (i < 24) {
            EXPECT_NEAR(p.x, 500.0f + static_cast<float>(i % 2) * 18.0f - 9.0f, 4.0f);
            EXPECT_NEAR(p.y, 500.0f + static_cast<float>(i / 2) * 28.0f, 4.0f);
            EXPECT_EQ(part.GetSpinSense(), 1 - static_cast<int>(i % 2));
            stemBelow += p.y > 500.0f + 4.0f ? 1 : 0;
        } else {
            EXPECT_EQ(part.GetSpinSense(), (i - 24) % 2 == 0 ? 0 : 1);
            (p.x < 500.0f ? capLeft : capRight) += 1;
        }
    }
    // The top row lies within 4 pixels of y = 500 and is not counted, which leaves 11 rows of two.
    // The other 22 parts split evenly into the halves of the cap.
    EXPECT_EQ(stemBelow, 22);
    EXPECT_EQ(capLeft, 11);
    EXPECT_EQ(capRight, 11);
}

TEST_F(EffectsTest, CatCloudIsFourPartsAroundTheLandingPoint) {
    CatCloud cloud(300.0f, 300.0f);
    ASSERT_EQ(cloud.GetPartCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Cloud::CloudPart& part = *cloud.GetPart(i);
        const Vector2 p = part.GetPosition();
        // The parts form a 2 x 2 grid 8 pixels off the centre on each axis, and each is shifted at
        // random by up to 8 more.
        EXPECT_NEAR(p.x, 300.0f + static_cast<float>(i % 2) * 16.0f - 8.0f, 8.0f);
        EXPECT_NEAR(p.y, 300.0f + static_cast<float>(i / 2) * 16.0f - 8.0f, 8.0f);
        EXPECT_GE(part.GetLife(), 1.604f - 1e-4f);
        EXPECT_LE(part.GetLife(), 2.0f);
        EXPECT_GE(part.GetPartSize(), 48.0f);
        EXPECT_LE(part.GetPartSize(), 95.0f);
        EXPECT_TRUE(part.IsVisible());
    }
    // Lifetimes differ but none exceeds 2 s, so this single step outlasts them all.
    cloud.Update(2.0f);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(cloud.GetPart(i)->IsVisible());
    }
}

TEST_F(EffectsTest, EntityWithoutAnimationKeepsItsFrame) {
    Bonustext banner;
    banner.Setup();
    EXPECT_EQ(banner.UpdateAnimation(5.0f), -1);
    EXPECT_TRUE(RectNear(TextureRectOf(banner), Rect{0.0f, 448.0f, 192.0f, 64.0f}));
    // A sequence the table does not hold leaves the player idle.
    EXPECT_EQ(banner.PlayAnimation(99, 0.1f), -1);
    EXPECT_FALSE(banner.GetAnimation().playing);
    // The failed start leaves nothing to advance, so the result is still -1.
    EXPECT_EQ(banner.UpdateAnimation(1.0f), -1);
}

TEST_F(EffectsTest, BonusBannerFlickersThenFadesAndHidesAfterItsTime) {
    Bonustext banner;
    banner.Setup();
    EXPECT_FALSE(banner.IsVisible());
    EXPECT_TRUE(RectNear(TextureRectOf(banner), Rect{0.0f, 448.0f, 192.0f, 64.0f}));
    banner.SetTimeLeft(1.5f);
    banner.Show();
    for (int step = 1; step <= 12; ++step) {
        banner.Update(0.125f);
        const float left = 1.5f - 0.125f * static_cast<float>(step);
        if (step == 12) {
            EXPECT_FALSE(banner.IsVisible());
            // The last step brings the time left to exactly 0 and hides the banner, whose alpha no
            // longer matters.
            break;
        }
        EXPECT_TRUE(banner.IsVisible());
        const float alpha = banner.GetColor().a;
        // Exactly 1 s left, at step 4, still belongs to the flicker between half and full alpha.
        // Below that the time left is the upper limit, for example 0.125 at step 11.
        if (left >= 1.0f) {
            EXPECT_GE(alpha, 0.5f - 1e-5f) << left;
            EXPECT_LE(alpha, 1.0f + 1e-5f) << left;
        } else {
            EXPECT_LE(alpha, left + 1e-5f) << left;
        }
    }
}

}  // namespace
