#include "weapons/NuclearMissile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "weapons/Weapon.h"
#include "world/Cloud.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"

namespace {
constexpr float kFlightTime = 2.4f;
constexpr float kFlashTime = 6.5f;
constexpr float kFeatherTime = 2.5f;
// The flock stays on its perches until well after the missile has landed.
constexpr float kAlarmDelay = 50.0f;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFlashSize = 3200.0f;
constexpr float kFlashCentreY = 640.0f;
}  // namespace

NuclearMissile::NuclearMissile(Vector2 point)
    : Projectile(u"Graphics/NuclearMissile.png", 202, point.x - 20000.0f, point.y - 200000.0f),
      target{point.x, 800.0f} {
    SetSize(14.0f, 58.0f);
    SetTextureRect(0.0f, 0.0f, 14.0f, 58.0f);
    SetCentered(true);
}

bool NuclearMissile::Update(float dt) {
    return exploded ? UpdateExplosion(dt) : UpdateFlight(dt);
}

bool NuclearMissile::UpdateFlight(float dt) {
    Weapon::AlarmFlock(kAlarmDelay);
    timer += dt;
    const float t = std::min(timer, kFlightTime) / kFlightTime;
    const float c = std::cos(kPi * t / 2.0f);
    // It comes in from the outer side of its target.
    const float side = target.x > 512.0f ? 75.0f : -75.0f;
    const Vector2 p{target.x + side * c, 800.0f - 1200.0f * c};
    SetPosition(p);
    SetRotation(std::atan2(p.y - 800.0f, p.x - target.x) * 180.0f / kPi + 90.0f);
    if (timer >= kFlightTime) {
        Explode();
    }
    return true;
}

void NuclearMissile::Explode() {
    exploded = true;
    // A glow round ground zero, far wider than the screen: blinding white over the blast through
    // yellow to an orange sky at the edges.
    SetTexture(u"Graphics/NukeFlash.png");
    SetTextureRect(0.0f, 0.0f, 128.0f, 128.0f);
    SetSize(kFlashSize, kFlashSize);
    SetCentered(true);
    SetPosition(target.x, kFlashCentreY);
    timer = 0.0f;
    phaseTime = kFlashTime;
    SetRotation(0.0f);
    const CrowManager& flock = CrowManager::Get();
    for (std::size_t i = 0; i < flock.GetActiveCount(); ++i) {
        Crow* crow = flock.GetActiveCrow(i);
        if (!crow->IsDying()) {
            crow->Kill(5, 0.0f, 0.0f);
        }
    }
    // A cloud left over from an earlier missile of the same screen gives way to the new one.
    delete currentNukeCloud;
    currentNukeCloud = new NukeCloud(target.x, 500.0f);
}

bool NuclearMissile::UpdateExplosion(float dt) {
    timer = std::min(timer + dt, phaseTime);
    if (!feathersDone && timer > kFeatherTime) {
        // The middle of the screen above the town.
        FeatherManager::Get().SpawnFeatherCloud(SpawnPoint{512.0f, 284.0f, 0.7f}, 500, 40.0f,
                                                Vector2{});
        feathersDone = true;
    }
    if (timer > fadeStart) {
        SetAlpha(1.0f - (timer - fadeStart) / 3.5f);
    } else {
        SetAlpha(1.0f);
    }
    return timer < phaseTime;
}
