// What each weapon does beyond the shared shot loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ui/IUIImage.h"
#include "weapons/AssaultRifle.h"
#include "weapons/BlackHole.h"
#include "weapons/Bow.h"
#include "weapons/IonCannon.h"
#include "weapons/Minigun.h"
#include "weapons/NuclearMissile.h"
#include "weapons/Nuke.h"
#include "weapons/Pistol.h"
#include "weapons/Shotgun.h"
#include "weapons/WeaponFixture.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/ProjectileManager.h"

namespace {

// A weapon of the catalogue that counts how often Update called its Fire and how often a shot
// went off.
template <class W>
class Counting : public W {
public:
    bool Fire(Vector2 point) override {
        calls += 1;
        const bool fired = W::Fire(point);
        shots += fired ? 1 : 0;
        return fired;
    }
    int calls = 0;
    int shots = 0;
};

// The minigun's Fire answers true while it spins up without shooting; count the real shots.
class CountingMinigun : public Minigun {
public:
    bool Fire(Vector2 point) override {
        shots += GetSpin() >= 1.0f ? 1 : 0;
        return Minigun::Fire(point);
    }
    int shots = 0;
};

class WeaponBehaviourTest : public WeaponTest {
protected:
};

TEST_F(WeaponBehaviourTest, PistolFiresAtMostTwentyTimesASecondAndNeverShowsItsReloadBar) {
    Counting<Pistol> pistol;
    pistol.Select();
    Aim(pistol, 700, 200);
    // A click every other frame at 60 frames a second: 30 clicks in one second.
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 2 == 0) {
            Press(700, 200);
        } else {
            Release();
        }
        Frame(pistol, 1.0f / 60.0f);
        EXPECT_EQ(pistol.GetReloadFraction(), 1.0f) << "frame " << frame;
    }
    EXPECT_GE(pistol.shots, 19);
    EXPECT_LE(pistol.shots, 21);
    // A shot that kills nobody still costs the shot: sound, spread, and the flock's alarm.
    EXPECT_EQ(sounds.Count(SoundId::Pistol), pistol.shots);
    EXPECT_GT(pistol.GetRecoil(), 0.0f);
    EXPECT_TRUE(CrowManager::Get().IsAlarmRaised());
    EXPECT_EQ(Score(), 0);
}

TEST_F(WeaponBehaviourTest, PistolKillsWhatItsSmallCircleTouches) {
    Pistol pistol;
    pistol.Select();
    Crow* hit = SpawnCrow(300, 300, 0.6f);
    Crow* missed = SpawnCrow(340, 300, 0.6f);
    Aim(pistol, 300, 300);
    Click(pistol, 300, 300, 0.01f);
    EXPECT_TRUE(hit->IsDying());
    EXPECT_EQ(hit->GetDeathKind(), 0);
    EXPECT_FALSE(missed->IsDying());
    EXPECT_EQ(Score(), 100);
    EXPECT_EQ(RoundScore(), 100);
    EXPECT_EQ(Weapon::multiKillCount, 1);
    const std::vector<SoundId> played = sounds.Ids();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], SoundId::Pistol);
    EXPECT_TRUE(IsCrowCry(played[1]));
    EXPECT_FALSE(pistol.IsReady());
}

TEST_F(WeaponBehaviourTest, AHitCriesWithAnyOfTheFiveCrowsAtHalfVolume) {
    for (int i = 0; i < 200; ++i) {
        Weapon::PlayCrowCry();
    }
    std::set<SoundId> heard;
    for (const SoundRecorder::Played& cry : sounds.All()) {
        EXPECT_TRUE(IsCrowCry(cry.id)) << SoundIndex(cry.id);
        EXPECT_FALSE(cry.loop);
        EXPECT_EQ(cry.volume, 0.5f);
        heard.insert(cry.id);
    }
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(WeaponBehaviourTest, ShotgunBlastReachesFartherAroundBiggerCrows) {
    Shotgun shotgun;
    shotgun.Select();
    const Vector2 p{500.0f, 300.0f};
    // Each crow just inside or just outside its circle, on its own side of the shot point:
    // 20 pixels beyond the hit box for scale 0.6, 18 for scale 0.4.
    struct Case {
        float scale;
        float radius;
        float dx, dy;  // direction from the shot point
        float margin;  // > 0: outside the circle
    };
    const Case cases[] = {
        {0.6f, 20.0f, 1, 0, -0.1f},
        {0.6f, 20.0f, -1, 0, 0.1f},
        {0.4f, 18.0f, 0, -1, -0.1f},
        {0.4f, 18.0f, 0, 1, 0.1f},
    };
    std::vector<Crow*> crows;
    for (const Case& c : cases) {
        Crow* crow = SpawnCrow(0, 0, c.scale);
        const float half = c.dx != 0 ? crow->GetHitWidth() / 2 : crow->GetHitHeight() / 2;
        const float d = half + c.radius + c.margin;
        crow->SetPosition(p.x + c.dx * d, p.y + c.dy * d);
        crows.push_back(crow);
    }
    Aim(shotgun, p.x, p.y);
    Click(shotgun, p.x, p.y, 0.01f);
    for (std::size_t i = 0; i < crows.size(); ++i) {
        EXPECT_EQ(crows[i]->IsDying(), cases[i].margin < 0) << "crow " << i;
    }
    EXPECT_EQ(crows[0]->GetDeathKind(), 3);
    EXPECT_EQ(Score(), 400);  // two kills: 2 x 2 x 100
    EXPECT_EQ(sounds.Ids(), (std::vector<SoundId>{SoundId::Shotgun, SoundId::Poof}));
}

TEST_F(WeaponBehaviourTest, ShotgunScoresTheSquareOfItsKills) {
    Shotgun shotgun;
    shotgun.Select();
    for (int i = 0; i < 3; ++i) {
        SpawnCrow(600.0f + 4.0f * static_cast<float>(i), 200.0f, 0.5f);
    }
    Aim(shotgun, 604, 200);
    Click(shotgun, 604, 200, 0.01f);
    EXPECT_EQ(Score(), 900);
    EXPECT_EQ(Weapon::multiKillCount, 3);
}

TEST_F(WeaponBehaviourTest, AssaultRifleScoresItsComboOnceNoHitCameFor018Seconds) {
    AssaultRifle rifle;
    rifle.Select();
    Crow* crows[3] = {SpawnCrow(100, 300), SpawnCrow(200, 300), SpawnCrow(300, 300)};
    Aim(rifle, 100, 300);
    Press(100, 300);
    // A shot every 0.1 s: frames 0, 10, 20 hit the three crows, later shots hit nothing.
    const float dt = 0.01f;
    int frame = 0;
    for (; frame <= 20; ++frame) {
        if (frame == 10 || frame == 20) {
            const float x = 100.0f + 10.0f * static_cast<float>(frame);
            Aim(rifle, x, 300);
        }
        Frame(rifle, dt);
        if (frame == 20) {
            Aim(rifle, 800, 100);
        }
        EXPECT_EQ(rifle.GetReloadFraction(), 1.0f);
    }
    for (Crow* crow : crows) {
        EXPECT_TRUE(crow->IsDying());
        EXPECT_EQ(crow->GetDeathKind(), 2);
    }
    // Frame 20 held the last hit: the combo waits 0.18 s from there.
    Frames(rifle, 16, dt);
    EXPECT_EQ(Score(), 0);
    Frames(rifle, 3, dt);
    EXPECT_EQ(Score(), 606);  // three kills in one combo
    EXPECT_EQ(RoundScore(), 606);
    EXPECT_EQ(Weapon::multiKillCount, 0);
    EXPECT_EQ(sounds.Count(SoundId::AssaultRifle), 4);  // shots at 0, 0.1, 0.2 and 0.3 s
}

TEST_F(WeaponBehaviourTest, MinigunSpinsUpForASecondThenFiresTwentyShotsASecond) {
    CountingMinigun minigun;
    minigun.Select();
    Crow* crow = SpawnCrow(400, 300);
    Aim(minigun, 400, 300);
    // The first update after Select winds the idle gun down: a second without shots.
    EXPECT_EQ(sounds.Count(SoundId::MinigunRelease), 1);
    EXPECT_FLOAT_EQ(minigun.GetReloadFraction(), 1.0f);
    Frames(minigun, 5, 0.1f);
    Click(minigun, 400, 300, 0.1f);
    Frames(minigun, 4, 0.1f);
    EXPECT_EQ(minigun.shots, 0);
    EXPECT_FALSE(crow->IsDying());
    EXPECT_EQ(sounds.Count(SoundId::MinigunShoot), 0);

    // Spun up and wound down: holding fires every 0.05 s, the shot sound loops from the first.
    ASSERT_EQ(minigun.GetSpin(), 1.0f);
    Press(400, 300);
    Frames(minigun, 100, 0.01f);
    EXPECT_GE(minigun.shots, 19);
    EXPECT_LE(minigun.shots, 21);
    EXPECT_TRUE(crow->IsDying());
    // Without a sound device no shot channel comes back, so every shot asks for the loop again.
    EXPECT_EQ(sounds.Count(SoundId::MinigunShoot), minigun.shots);
    EXPECT_EQ(sounds.Count(SoundId::MinigunRelease), 1);
    EXPECT_EQ(minigun.GetReloadFraction(), 1.0f);
}

TEST_F(WeaponBehaviourTest, MinigunLetGoPlaysTheWindDownAndBlocksASecond) {
    CountingMinigun minigun;
    minigun.Select();
    Aim(minigun, 400, 300);
    Frames(minigun, 11, 0.1f);  // spun up, wind-down of Select over
    Press(400, 300);
    Frames(minigun, 10, 0.05f);
    const int shots = minigun.shots;
    ASSERT_GE(shots, 9);

    Release();
    Frame(minigun, 0.05f);
    EXPECT_EQ(sounds.Count(SoundId::MinigunRelease), 2);
    EXPECT_TRUE(minigun.IsIdle());
    EXPECT_NEAR(minigun.GetReloadFraction(), 1.0f, 1e-6f);
    // Pressed again half a second later: still blocked.
    Frames(minigun, 5, 0.1f);
    EXPECT_NEAR(minigun.GetReloadFraction(), 0.5f, 1e-5f);
    Press(400, 300);
    Frames(minigun, 4, 0.1f);
    EXPECT_EQ(minigun.shots, shots);
    Frames(minigun, 2, 0.1f);
    EXPECT_GT(minigun.shots, shots);
}

TEST_F(WeaponBehaviourTest, ParticleGunLaunchesABlackHoleEvery21SecondsWhileHeld) {
    Counting<IonCannon> gun;
    gun.Select();
    Aim(gun, 500, 200);
    Press(500, 200);
    std::size_t mostAtOnce = 0;
    for (int frame = 0; frame < 100; ++frame) {
        Frame(gun, 0.05f, true);
        mostAtOnce = std::max(mostAtOnce, ProjectileManager::Get().GetCount());
    }
    // Shots at 0, 2.1 and 4.2 s; a hole lives 3.4 s, so two are active at a time.
    EXPECT_EQ(gun.shots, 3);
    EXPECT_EQ(sounds.Count(SoundId::IonCannonShoot), 3);
    EXPECT_EQ(mostAtOnce, 2u);
    EXPECT_TRUE(CrowManager::Get().IsAlarmRaised());
    EXPECT_NE(dynamic_cast<BlackHole*>(ProjectileManager::Get().GetProjectile(0)), nullptr);
}

TEST_F(WeaponBehaviourTest, NukeFiresOncePerRoundAndHidesTheCrosshair) {
    Counting<Nuke> nuke;
    nuke.Select();
    Aim(nuke, 300, 300);
    for (int i = 0; i < 5; ++i) {
        Click(nuke, 300, 300, 0.1f);
        Frames(nuke, 5, 0.1f);
    }
    EXPECT_EQ(nuke.shots, 1);
    EXPECT_EQ(sounds.Count(SoundId::Nuclear), 1);
    EXPECT_FALSE(Weapon::crosshair->IsVisible());
    EXPECT_FALSE(nuke.IsSelected());
    ASSERT_EQ(ProjectileManager::Get().GetCount(), 1u);
    EXPECT_NE(dynamic_cast<NuclearMissile*>(ProjectileManager::Get().GetProjectile(0)), nullptr);
    EXPECT_EQ(nuke.GetRecoil(), 0.0f);

    // The next round's Select makes it ready again.
    nuke.Select();
    EXPECT_TRUE(Weapon::crosshair->IsVisible());
    Click(nuke, 300, 300, 0.1f);
    EXPECT_EQ(nuke.shots, 2);
}

TEST_F(WeaponBehaviourTest, BowShootsAnArrowWithoutAlarmingTheFlock) {
    Counting<Bow> bow;
    bow.Select();
    Aim(bow, 300, 300);
    Click(bow, 300, 300, 0.01f);
    EXPECT_EQ(bow.shots, 1);
    EXPECT_EQ(ProjectileManager::Get().GetCount(), 1u);
    EXPECT_FALSE(CrowManager::Get().IsAlarmRaised());
    EXPECT_EQ(bow.GetReloadFraction(), 1.0f);
    EXPECT_EQ(bow.GetRecoil(), 30.0f);
    EXPECT_EQ(sounds.Ids(), std::vector<SoundId>{SoundId::BowShoot});
}

}  // namespace
