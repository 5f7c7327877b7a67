// The trigger, cooldown, interpolation and spread of the shared shot loop, seen through a weapon
// that only records where its shots go.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/InputManager.h"
#include "app/Random.h"
#include "ui/IUIImage.h"
#include "weapons/GameSession.h"
#include "weapons/Pistol.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponFixture.h"
#include "world/SilhouetteManager.h"

namespace {

class ProbeWeapon : public Weapon {
public:
    explicit ProbeWeapon(float interval, float startRecoil = 0.0f) : Weapon(0, interval) {
        recoil = startRecoil;
        maxRecoil = startRecoil;
    }

    bool Fire(Vector2 point) override {
        shots.push_back(point);
        offsets.push_back(recoilOffset);
        return result;
    }
    bool Select() override {
        ShowCrosshair();
        return true;
    }

    std::vector<Vector2> shots;
    std::vector<Vector2> offsets;
    bool result = true;
};

// Counts the shots a real pistol lets go off.
class CountingPistol : public Pistol {
public:
    bool Fire(Vector2 point) override {
        const bool fired = Pistol::Fire(point);
        shots += fired ? 1 : 0;
        return fired;
    }
    int shots = 0;
};

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class ShotLoopTest : public WeaponTest {};

TEST_F(ShotLoopTest, HeldTriggerAtSixtyFramesFiresEverySixthFrame) {
    ProbeWeapon weapon(0.1f);
    weapon.Select();
    Press(200, 200);
    std::vector<int> shotFrames;
    for (int frame = 0; frame < 120; ++frame) {
        const std::size_t before = weapon.shots.size();
        Frame(weapon, 1.0f / 60.0f);
        for (std::size_t i = before; i < weapon.shots.size(); ++i) {
            shotFrames.push_back(frame);
        }
    }
    // The first frame of the press fires; then one shot per 0.1 s, never two in a frame.
    ASSERT_GE(shotFrames.size(), 19u);
    ASSERT_LE(shotFrames.size(), 21u);
    EXPECT_EQ(shotFrames.front(), 0);
    for (std::size_t i = 1; i < shotFrames.size(); ++i) {
        const int gap = shotFrames[i] - shotFrames[i - 1];
        EXPECT_GE(gap, 5) << "shot " << i;
        EXPECT_LE(gap, 7) << "shot " << i;
    }
}

TEST_F(ShotLoopTest, SlowFramesSpreadTheShotsAlongTheMousePath) {
    ProbeWeapon weapon(0.1f);
    weapon.Select();
    MoveMouse(100, 100);
    Frame(weapon, 0.2f);
    ASSERT_TRUE(weapon.shots.empty());

    // First frame of the press: the shots were due at 0, 0.1 and 0.2 s of the frame.
    Press(100, 100);
    MoveMouse(300, 100);
    Frame(weapon, 0.2f);
    ASSERT_EQ(weapon.shots.size(), 3u);
    EXPECT_NEAR(weapon.shots[0].x, 100.0f, 1e-3f);
    EXPECT_NEAR(weapon.shots[1].x, 200.0f, 1e-3f);
    EXPECT_NEAR(weapon.shots[2].x, 300.0f, 1e-3f);

    // Later frames: two shots, at 0.1 and 0.2 s.
    MoveMouse(500, 140);
    Frame(weapon, 0.2f);
    ASSERT_EQ(weapon.shots.size(), 5u);
    EXPECT_NEAR(weapon.shots[3].x, 400.0f, 1e-3f);
    EXPECT_NEAR(weapon.shots[3].y, 120.0f, 1e-3f);
    EXPECT_NEAR(weapon.shots[4].x, 500.0f, 1e-3f);
    EXPECT_NEAR(weapon.shots[4].y, 140.0f, 1e-3f);
}

TEST_F(ShotLoopTest, ReleasedTriggerStopsTheCooldownAtZero) {
    ProbeWeapon weapon(0.1f);
    weapon.Select();
    Press(300, 300);
    Frames(weapon, 3, 0.2f);
    Release();
    Frames(weapon, 5, 0.2f);
    EXPECT_EQ(weapon.GetCooldown(), 0.0f);
    EXPECT_FALSE(weapon.IsTriggerLatched());

    // No catch-up burst: the new press fires once in its first frame.
    const std::size_t before = weapon.shots.size();
    Press(300, 300);
    Frame(weapon, 1.0f / 60.0f);
    EXPECT_EQ(weapon.shots.size(), before + 1);
    EXPECT_TRUE(weapon.IsTriggerLatched());
}

TEST_F(ShotLoopTest, SingleShotWeaponFiresOncePerPress) {
    CountingPistol pistol;
    pistol.Select();
    Press(500, 300);
    Frames(pistol, 60, 1.0f / 60.0f);
    EXPECT_EQ(pistol.shots, 1);
    // The refused shots keep the cooldown cycling and show the weapon ready.
    EXPECT_TRUE(pistol.IsReady());

    Release();
    Frame(pistol, 1.0f / 60.0f);
    Press(500, 300);
    Frames(pistol, 30, 1.0f / 60.0f);
    EXPECT_EQ(pistol.shots, 2);
}

TEST_F(ShotLoopTest, NothingFiresOrCoolsDownWhileTheTownPans) {
    ProbeWeapon weapon(0.1f);
    weapon.Select();
    Press(100, 100);
    Frame(weapon, 0.05f);
    ASSERT_EQ(weapon.shots.size(), 1u);
    const float cooldown = weapon.GetCooldown();

    SilhouetteManager::Get().Pan(300.0f);
    ASSERT_TRUE(SilhouetteManager::Get().IsPanning());
    MoveMouse(400, 250);
    Frames(weapon, 20, 0.05f);
    EXPECT_EQ(weapon.shots.size(), 1u);
    EXPECT_EQ(weapon.GetCooldown(), cooldown);
    // The crosshair still follows the mouse.
    EXPECT_EQ(Weapon::crosshair->GetPosition().x, 400.0f);
    EXPECT_EQ(Weapon::crosshair->GetPosition().y, 250.0f);
}

TEST_F(ShotLoopTest, ShotsLandExactlyTheRecoilAwayFromTheAimPoint) {
    struct Case {
        float recoil;
    };
    for (const Case c : {Case{0.0f}, Case{20.0f}}) {
        ProbeWeapon weapon(0.05f, c.recoil);
        weapon.Select();
        Weapon::lastCrosshairPosition = {600.0f, 400.0f};
        Press(600, 400);
        Frames(weapon, 30, 0.05f);
        Release();
        Frame(weapon, 0.05f);
        ASSERT_GE(weapon.shots.size(), 30u);
        for (std::size_t i = 0; i < weapon.shots.size(); ++i) {
            const Vector2 o = weapon.offsets[i];
            const float expected = (o.x == 0.0f && o.y == 0.0f) ? 0.0f : c.recoil;
            EXPECT_NEAR(Distance(weapon.shots[i], {600.0f, 400.0f}), expected, 1e-3f)
                << "recoil " << c.recoil << " shot " << i;
        }
    }
}

TEST_F(ShotLoopTest, SpreadDirectionDrawsTheXThenTheYComponent) {
    ProbeWeapon weapon(1.0f, 10.0f);
    weapon.Select();
    MoveMouse(512, 384);
    Frame(weapon, 0.01f);

    SeedRand(777);
    const float a = static_cast<float>(Rand() % 100 - 50) * 0.01f;
    const float b = static_cast<float>(Rand() % 100 - 50) * 0.01f;
    const float length = std::hypot(a, b);
    ASSERT_GT(length, 0.0f);
    SeedRand(777);
    Press(512, 384);
    Frame(weapon, 0.01f);
    ASSERT_EQ(weapon.shots.size(), 1u);
    EXPECT_NEAR(weapon.shots[0].x, 512.0f + a / length * 10.0f, 1e-3f);
    EXPECT_NEAR(weapon.shots[0].y, 384.0f + b / length * 10.0f, 1e-3f);
}

TEST_F(ShotLoopTest, ShotUsesTheSpreadBeforeItsOwnIncreaseAndRecoversWhenNotFiring) {
    CountingPistol pistol;
    pistol.Select();
    Weapon::lastCrosshairPosition = {100.0f, 100.0f};
    Press(100, 100);
    Frame(pistol, 0.01f);
    ASSERT_EQ(pistol.shots, 1);
    EXPECT_EQ(pistol.GetRecoilOffset().x, 0.0f);
    EXPECT_EQ(pistol.GetRecoilOffset().y, 0.0f);
    EXPECT_EQ(pistol.GetRecoil(), 10.0f);
    // Held but refused (latched): the spread recovers at the pistol's 250 px/s.
    Frames(pistol, 10, 0.002f);
    EXPECT_NEAR(pistol.GetRecoil(), 5.0f, 1e-3f);
    Release();
    Frame(pistol, 0.1f);
    EXPECT_EQ(pistol.GetRecoil(), 0.0f);
}

TEST_F(ShotLoopTest, CrosshairIsSharedByAllWeaponsAndRebuiltForANewGame) {
    ASSERT_NE(Weapon::crosshair, nullptr);
    ASSERT_EQ(Weapon::crosshairUsers, 1);  // the session's bow
    IUIImage* shared = Weapon::crosshair;
    {
        ProbeWeapon a(0.1f);
        ProbeWeapon b(0.1f);
        EXPECT_EQ(Weapon::crosshair, shared);
        EXPECT_EQ(Weapon::crosshairUsers, 3);
    }
    EXPECT_EQ(Weapon::crosshair, shared);
    EXPECT_EQ(Weapon::crosshairUsers, 1);

    // A new game deletes the last weapon (and with it the crosshair) before making the new bow,
    // which brings a new, hidden crosshair.
    shared->Show();
    shared->SetAlpha(0.25f);
    GameSession::Get().Reset();
    ASSERT_NE(Weapon::crosshair, nullptr);
    EXPECT_EQ(Weapon::crosshairUsers, 1);
    EXPECT_FALSE(Weapon::crosshair->IsVisible());
    EXPECT_EQ(Weapon::crosshair->GetColor().a, 1.0f);
}

}  // namespace
