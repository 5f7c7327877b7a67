// The flock: spawning from the pool, the alarm and its take-off frame, removal during the pass,
// shots, and letting go of carried crows; the projectile list's removal rule.
#include <gtest/gtest.h>

#include <vector>

#include "support/SoundRecorder.h"
#include "world/CrowManager.h"
#include "world/ProjectileManager.h"
#include "world/WorldTestSupport.h"

namespace {

// Stands in for the arrow: carries crows and notes the ones it is told to let go.
class CarrierProbe : public Projectile {
public:
    CarrierProbe() : Projectile(u"Graphics/Feather.png", 22, 0.0f, 0.0f) {}
    bool Update(float /*dt*/) override { return true; }
    void Detach(Crow* crow) override { detached.push_back(crow); }
    std::vector<Crow*> detached;
};

// A projectile that finishes after a number of updates and notes its updates and deletion.
class CountingProjectile : public Projectile {
public:
    CountingProjectile(int lifeFrames, std::vector<int>& journal, int id)
        : Projectile(u"Graphics/Feather.png", 22, 0.0f, 0.0f),
          framesLeft(lifeFrames),
          journal(journal),
          id(id) {}
    ~CountingProjectile() override { journal.push_back(-id); }
    bool Update(float /*dt*/) override {
        journal.push_back(id);
        return --framesLeft > 0;
    }

private:
    int framesLeft;
    std::vector<int>& journal;
    int id;
};

class CrowManagerTest : public WorldTest {
protected:
    CrowManager& flock = CrowManager::Get();
};

TEST_F(CrowManagerTest, SpawnTakesFromThePoolAndMakesNewCrowsWhenItIsEmpty) {
    flock.Init(2);
    const std::size_t pooled = flock.GetPoolCount();
    Crow* top = flock.SpawnCrow(SpawnPoint{100.0f, 100.0f, 0.5f});
    EXPECT_EQ(flock.GetPoolCount(), pooled - 1);
    while (flock.GetPoolCount() > 0) {
        flock.SpawnCrow(SpawnPoint{100.0f, 100.0f, 0.5f});
    }
    Crow* extra = flock.SpawnCrow(SpawnPoint{200.0f, 100.0f, 0.5f});
    EXPECT_EQ(flock.GetPoolCount(), 0u);
    EXPECT_EQ(flock.GetSpawnedCount(), static_cast<int>(pooled) + 1);
    EXPECT_TRUE(extra->IsIdle());

    // Returned last-first: the first crow spawned ends on top of the pool.
    flock.ClearActive();
    EXPECT_EQ(flock.GetActiveCount(), 0u);
    EXPECT_FALSE(top->IsVisible());
    EXPECT_TRUE(top->IsFinished());
    EXPECT_EQ(flock.SpawnCrow(SpawnPoint{100.0f, 100.0f, 0.5f}), top);
}

TEST_F(CrowManagerTest, InitClearsTheCountersButNotTheFlock) {
    Crow* crow = flock.SpawnCrow(SpawnPoint{100.0f, 100.0f, 0.5f});
    crow->Kill(6, 0.0f, 0.0f);
    flock.Alarm(0.0f);
    flock.Update(0.0f);
    ASSERT_EQ(flock.GetKillCount(), 1);
    ASSERT_TRUE(flock.IsFlockScared());
    flock.Init(0);
    EXPECT_EQ(flock.GetKillCount(), 0);
    EXPECT_EQ(flock.GetSpawnedCount(), 0);
    EXPECT_FALSE(flock.IsAlarmRaised());
    EXPECT_FALSE(flock.IsFlockScared());
    EXPECT_EQ(flock.GetActiveCount(), 1u);
}

TEST_F(CrowManagerTest, TakeOffFrameFliesEveryPerchedCrowAndDropsThoseOutOfView) {
    SoundRecorder sounds;
    Crow* leftOfView = flock.SpawnCrow(SpawnPoint{-300.0f, 400.0f, 0.5f});
    Crow* visible = flock.SpawnCrow(SpawnPoint{500.0f, 400.0f, 0.5f});
    Crow* rightOfView = flock.SpawnCrow(SpawnPoint{3000.0f, 400.0f, 0.5f});
    Crow* dying = flock.SpawnCrow(SpawnPoint{600.0f, 400.0f, 0.5f});
    dying->Kill(0, 0.0f, 0.0f);

    // Perched crows out of view stay while the flock is quiet.
    flock.Update(0.1f);
    EXPECT_EQ(flock.GetActiveCount(), 4u);

    flock.Alarm(0.0f);
    EXPECT_TRUE(flock.IsAlarmRaised());
    EXPECT_FALSE(flock.IsFlockScared());
    const std::size_t pooled = flock.GetPoolCount();
    flock.Update(0.05f);
    EXPECT_TRUE(flock.IsFlockScared());
    ASSERT_EQ(flock.GetActiveCount(), 2u);
    EXPECT_EQ(flock.GetActiveCrow(0), visible);
    EXPECT_EQ(flock.GetActiveCrow(1), dying);
    EXPECT_EQ(flock.GetPoolCount(), pooled + 2);
    EXPECT_TRUE(leftOfView->IsFinished());
    EXPECT_TRUE(rightOfView->IsFinished());
    EXPECT_FALSE(rightOfView->IsVisible());
    // The crow after a removed one was updated in the same frame: it took off and faded in.
    EXPECT_FALSE(visible->IsIdle());
    EXPECT_FALSE(visible->IsDying());
    EXPECT_FLOAT_EQ(visible->GetColor().a, 0.15f);
    EXPECT_TRUE(dying->IsDying());
    // The wings of the whole flock, once.
    EXPECT_EQ(sounds.Count(SoundId::CrowsFlyAway), 1);
}

TEST_F(CrowManagerTest, LaterAlarmsNeitherShortenNorRestartTheDelay) {
    flock.SpawnCrow(SpawnPoint{500.0f, 400.0f, 0.5f});
    flock.Alarm(50.0f);
    flock.Update(10.0f);
    flock.Alarm(0.0f);
    EXPECT_FLOAT_EQ(flock.GetAlarmTimer(), 40.0f);
    flock.Update(39.9f);
    EXPECT_FALSE(flock.IsFlockScared());
    EXPECT_TRUE(flock.GetActiveCrow(0)->IsIdle());
    flock.Update(0.2f);
    EXPECT_TRUE(flock.IsFlockScared());
    EXPECT_FALSE(flock.GetActiveCrow(0)->IsIdle());

    // After the take-off an alarm does nothing either.
    flock.Alarm(5.0f);
    EXPECT_LT(flock.GetAlarmTimer(), 0.0f);
}

TEST_F(CrowManagerTest, CrowsInCircleSkipsTheDyingSoNoCrowIsCountedTwice) {
    Crow* a = flock.SpawnCrow(SpawnPoint{500.0f, 400.0f, 1.0f});
    Crow* b = flock.SpawnCrow(SpawnPoint{505.0f, 400.0f, 1.0f});
    flock.SpawnCrow(SpawnPoint{700.0f, 400.0f, 1.0f});
    const std::vector<Crow*> first = flock.CrowsInCircle(Vector2{502.0f, 400.0f}, 2.0f);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], a);
    EXPECT_EQ(first[1], b);
    for (Crow* crow : first) {
        crow->Kill(0, 0.0f, 0.0f);
    }
    EXPECT_TRUE(flock.CrowsInCircle(Vector2{502.0f, 400.0f}, 2.0f).empty());
    EXPECT_EQ(flock.GetKillCount(), 2);
}

TEST_F(CrowManagerTest, MoveAllShiftsTheWholeFlockSideways) {
    Crow* a = flock.SpawnCrow(SpawnPoint{500.0f, 400.0f, 1.0f});
    Crow* b = flock.SpawnCrow(SpawnPoint{-2000.0f, 300.0f, 1.0f});
    flock.MoveAll(-25.5f);
    EXPECT_FLOAT_EQ(a->GetPosition().x, 474.5f);
    EXPECT_FLOAT_EQ(b->GetPosition().x, -2025.5f);
    EXPECT_FLOAT_EQ(b->GetPosition().y, 300.0f);
}

TEST_F(CrowManagerTest, CrowLeavingPlayIsLetGoByItsCarrier) {
    CarrierProbe arrow;
    Crow* finishing = flock.SpawnCrow(SpawnPoint{500.0f, 400.0f, 1.0f});
    Crow* cleared = flock.SpawnCrow(SpawnPoint{600.0f, 400.0f, 1.0f});
    Crow* swallowed = flock.SpawnCrow(SpawnPoint{700.0f, 400.0f, 1.0f});
    for (Crow* crow : {finishing, cleared, swallowed}) {
        crow->Kill(6, 0.0f, 0.0f);
        crow->SetCarrier(&arrow);
    }

    // Finished in the flock's update (the arrow made it vanish).
    finishing->SetDeathKind(5);
    flock.Update(0.016f);
    ASSERT_EQ(arrow.detached.size(), 1u);
    EXPECT_EQ(arrow.detached[0], finishing);
    EXPECT_EQ(finishing->GetCarrier(), nullptr);

    // Taken by something else (a black hole) while still in the flock.
    swallowed->DetachFromCarrier();
    swallowed->SetDeathKind(5);
    ASSERT_EQ(arrow.detached.size(), 2u);
    EXPECT_EQ(arrow.detached[1], swallowed);
    flock.Update(0.016f);
    EXPECT_EQ(arrow.detached.size(), 2u) << "a crow already let go is not detached again";

    // Returned with the whole flock.
    flock.ClearActive();
    ASSERT_EQ(arrow.detached.size(), 3u);
    EXPECT_EQ(arrow.detached[2], cleared);
    EXPECT_EQ(cleared->GetCarrier(), nullptr);
}

TEST_F(CrowManagerTest, ProjectilesAreDeletedWhenFinishedAndTheNextIsUpdatedInTheSamePass) {
    ProjectileManager& projectiles = ProjectileManager::Get();
    std::vector<int> journal;
    projectiles.Add(new CountingProjectile(1, journal, 1));
    projectiles.Add(new CountingProjectile(2, journal, 2));
    projectiles.Add(nullptr);
    EXPECT_EQ(projectiles.GetCount(), 2u);
    projectiles.Update(0.016f);
    EXPECT_EQ(journal, (std::vector<int>{1, -1, 2}));
    EXPECT_EQ(projectiles.GetCount(), 1u);
    projectiles.Update(0.016f);
    EXPECT_EQ(journal, (std::vector<int>{1, -1, 2, 2, -2}));
    EXPECT_TRUE(projectiles.IsEmpty());
}

}  // namespace
