/*
 * Brings the shared game managers to a known state around each weapon test and drives them the way
 * play does. Mouse helpers send window messages to InputManager, and Frame then lets the weapon
 * react to that input, after the flock and projectiles if asked. The managers are singletons that
 * outlive a test, so SetUp and TearDown both go through ClearWorld.
 */
#include "weapons/WeaponFixture.h"

#include "app/InputManager.h"
#include "app/Random.h"
#include "app/WindowMessage.h"
#include "engine/AnimationTable.h"
#include "weapons/GameSession.h"
#include "weapons/Weapon.h"
#include "world/Cloud.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/ProjectileManager.h"
#include "world/ShotEffects.h"
#include "world/SilhouetteManager.h"

namespace {
// The game's four flip-book sequences, as the start-up registers them (the flying crows and the
// feathers play them).
void RegisterSequences() {
    AnimationTable& table = AnimationTable::Get();
    // The table outlives a single test, so a later SetUp finds the sequences in place and must not
    // add them again.
    if (table.GetSequenceCount() > 0) {
        return;
    }
    const std::int32_t wingBeat[] = {0, 1, 2, 1, kAnimationLoop};
    const std::int32_t titleDown[] = {4, 3, 2, 1, 0, kAnimationStop};
    const std::int32_t titleUp[] = {0, 1, 2, 3, 4, kAnimationStop};
    const std::int32_t feather[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, kAnimationLoop};
    // The count includes the end marker: four wing frames plus kAnimationLoop make 5, twelve
    // feather frames plus the marker make 13.
    table.AddSequence(5, wingBeat);
    table.AddSequence(6, titleDown);
    table.AddSequence(6, titleUp);
    table.AddSequence(13, feather);
}

// Fractions are cut off toward zero, so 300.7 is sent as 300.
std::uint64_t Mouse(float x, float y) {
    return PackMousePosition(static_cast<int>(x), static_cast<int>(y));
}
}  // namespace

void WeaponTest::SetUp() {
    GLTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // before going on.
    if (HasFatalFailure()) {
        return;
    }
    RegisterSequences();
    ClearWorld();
    InputManager::Get().ResetForTesting();
    MoveMouse(0.0f, 0.0f);
    CrowManager::Get().Init(0);
    // The view at rest: no panning, no scroll running.
    SilhouetteManager::Get().BeginTransition(0, 0.0f, 0.0f);
    GameSession::Get().Reset();
    Weapon::multiKillCount = 0;
    Weapon::lastCrosshairPosition = {};
    // Seeded after the clearing, so that draws made there cannot shift the numbers a test gets.
    SeedRand(1);
    sounds.Clear();  // what clearing the world played
}

void WeaponTest::TearDown() {
    ClearWorld();
    InputManager::Get().ResetForTesting();
}

void WeaponTest::MoveMouse(float x, float y) {
    InputManager::Get().HandleMessage(kMsgMouseMove, 0, Mouse(x, y));
}

void WeaponTest::Press(float x, float y) {
    MoveMouse(x, y);
    InputManager::Get().HandleMessage(kMsgLeftButtonDown, 0, Mouse(x, y));
}

void WeaponTest::Release() {
    // Letting go where the pointer already is keeps the release from moving the aim.
    const Vector2 m = InputManager::Get().GetMousePosition();
    InputManager::Get().HandleMessage(kMsgLeftButtonUp, 0, Mouse(m.x, m.y));
}

void WeaponTest::Frame(Weapon& weapon, float dt, bool world) {
    InputManager& input = InputManager::Get();
    input.BeginUpdate();
    input.EndFrame();
    if (world) {
        CrowManager::Get().Update(dt);
        ProjectileManager::Get().Update(dt);
    }
    // The projectile pass is already over here, so a shot fired now gets its first update in the
    // next frame.
    weapon.Update(dt);
    input.EndFrame();
}

void WeaponTest::Frames(Weapon& weapon, int n, float dt, bool world) {
    for (int i = 0; i < n; ++i) {
        Frame(weapon, dt, world);
    }
}

void WeaponTest::Aim(Weapon& weapon, float x, float y) {
    MoveMouse(x, y);
    // With dt 0 the weapon takes in the new position while no time passes for it.
    Frame(weapon, 0.0f);
}

void WeaponTest::Click(Weapon& weapon, float x, float y, float dt) {
    Press(x, y);
    Frame(weapon, dt);
    Release();
}

Crow* WeaponTest::SpawnCrow(float x, float y, float scale) {
    return CrowManager::Get().SpawnCrow(SpawnPoint{x, y, scale});
}

void WeaponTest::RunWorld(float seconds, float dt, bool flock) {
    // The half-step margin absorbs rounding in t: 1 second of 0.1 frames stops at 0.95, giving 10
    // updates and not an eleventh.
    for (float t = 0.0f; t < seconds - dt * 0.5f; t += dt) {
        if (flock) {
            CrowManager::Get().Update(dt);
        }
        ProjectileManager::Get().Update(dt);
    }
}

void WeaponTest::ClearWorld() {
    // Every projectile ends within seconds; a flock that has left the screen is pooled.
    ProjectileManager& projectiles = ProjectileManager::Get();
    // The cap of 2000 steps, 100 seconds of game time, ends the loop even if a projectile never
    // finishes.
    for (int i = 0; i < 2000 && !projectiles.IsEmpty(); ++i) {
        projectiles.Update(0.05f);
    }
    CrowManager::Get().ClearActive();
    FeatherManager& feathers = FeatherManager::Get();
    for (int i = 0; i < 200 && !feathers.IsEmpty(); ++i) {
        feathers.Update(0.05f);
    }
    ShotEffects::Get().Clear();
    delete currentNukeCloud;
    // The next ClearWorld deletes this pointer again, which is harmless only when it is null.
    currentNukeCloud = nullptr;
    // Init clears the counters and the alarm but leaves active crows alone, so it complements
    // ClearActive and does not replace it.
    CrowManager::Get().Init(0);
}

int WeaponTest::Score() {
    return GameSession::Get().score;
}

int WeaponTest::RoundScore() {
    return GameSession::Get().roundScore;
}

bool WeaponTest::IsCrowCry(SoundId id) {
    // Relies on the cries having consecutive indexes, with both ends included.
    return SoundIndex(id) >= SoundIndex(SoundId::Crow1) &&
           SoundIndex(id) <= SoundIndex(SoundId::Crow5);
}
