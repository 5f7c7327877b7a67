/*
 * Flies a shot for half a second and then turns it into an area kill. The constructor picks two
 * waypoints around the shot point, Update steers toward a blend of them while shrinking the
 * sprite, and Explode kills, draws and scores from wherever the rocket ended up. The caller must
 * stop updating once Update returns false: timer stays at its limit, so another call would explode
 * again.
 */
#include "weapons/Rocket.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "app/Random.h"
#include "engine/SoundManager.h"
#include "weapons/Weapon.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/ShotEffects.h"

namespace {
constexpr float kFlightTime = 0.5f;
constexpr float kPi = std::numbers::pi_v<float>;
// Crow::HitOffset's value for a miss.
constexpr float kNoHit = -20000.0f;
}  // namespace

Rocket::Rocket(Vector2 point)
    : Projectile(u"Graphics/Rocket.png", 22, point.x, point.y), target(point) {
    SetSize(32.0f, 32.0f);
    SetTextureRect(0.0f, 0.0f, 32.0f, 32.0f);
    SetRotation(static_cast<float>(Rand() % 90));
    SetCentered(true);
    for (Vector2& waypoint : waypoints) {
        const float theta = static_cast<float>(Rand()) / 32767.0f * 2.0f * kPi;
        waypoint = {target.x + 10.0f * std::cos(theta), target.y + 10.0f * std::sin(theta)};
    }
}

float Rocket::BlastRadius(float crowScale) {
    // Scale 0.6 gives the base radius of 80, 1.0 gives 96 and 0.2 gives 64, so bigger crows are
    // caught from farther away.
    return 80.0f * (1.0f - (0.6f - crowScale) * 0.5f);
}

bool Rocket::Update(float dt) {
    timer = std::min(timer + dt, kFlightTime);
    const float u = 1.0f - timer / kFlightTime;
    const Vector2 p = GetPosition();
    // The pull shifts from waypoint 0 to waypoint 1 over the flight: at 0.125 s the weights are
    // 0.75 and 0.25.
    const Vector2 v{(waypoints[0].x - p.x) * u + (waypoints[1].x - p.x) * (1.0f - u),
                    (waypoints[0].y - p.y) * u + (waypoints[1].y - p.y) * (1.0f - u)};
    // Rises from 0 to 1 at 0.25 s and falls back to 0, so the rocket starts and ends its flight at
    // rest. At the peak, a frame of 1/60 s covers half of v (30 / 60).
    const float w = 0.5f - 0.5f * std::cos(2.0f * kPi * timer / kFlightTime);
    Rotate(2.0f * dt * (std::atan2(v.y, v.x) * 180.0f / kPi + 90.0f));
    SetPosition(p.x + v.x * 30.0f * w * dt, p.y + v.y * 30.0f * w * dt);
    SetScale(1.0f - 0.7f * timer / kFlightTime);
    if (timer / kFlightTime >= 0.5f) {
        Weapon::AlarmFlock(0.0f);
    }
    if (timer >= kFlightTime) {
        Explode();
        return false;
    }
    return true;
}

void Rocket::Explode() {
    const Vector2 centre = GetPosition();
    std::int32_t count = 0;
    const CrowManager& flock = CrowManager::Get();
    for (std::size_t i = 0; i < flock.GetActiveCount(); ++i) {
        Crow* crow = flock.GetActiveCrow(i);
        if (crow->IsDying()) {
            continue;
        }
        const Vector2 o = crow->HitOffset(centre, BlastRadius(crow->GetScale()));
        // Both parts must equal the miss value exactly; a real hit gives the offset that sets the
        // direction of the throw.
        if (o.x == kNoHit && o.y == kNoHit) {
            continue;
        }
        count += 1;
        // Thrown away from the blast centre.
        crow->Kill(4, -o.x, -o.y);
    }
    ShotEffects& effects = ShotEffects::Get();
    effects.Fireball(centre, 150.0f, 0.45f);
    effects.Ring(centre, 2.0f * BlastRadius(0.6f), Color{1.0f, 0.8f, 0.5f, 0.8f}, 0.35f);
    if (count > 0) {
        SoundManager::Get().Play(SoundId::Poof, false, 1.0f);
        effects.Puff(centre, 56.0f);
    }
    // Also runs when nothing was hit; KillPoints(0) is 0, so the score stays as it was.
    Weapon::RecordKills(count);
    Weapon::ScoreKills(count, centre);
}
