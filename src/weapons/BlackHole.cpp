/*
 * Runs a projectile through growing, holding and collapsing on one timer, pulling crows during the
 * first two. Pull treats each active crow by its distance: near the centre it is killed and put in
 * captured, further out it only drifts. Swallow moves a crow from captured to the swallowed count,
 * and the end of the collapse swallows whoever is left, so the caught crows are all counted before
 * the score is given. Kills are scored only there, not in Pull.
 */
#include "weapons/BlackHole.h"

#include <algorithm>
#include <cmath>

#include "app/Random.h"
#include "engine/Sprite.h"
#include "weapons/Weapon.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/ShotEffects.h"

namespace {
constexpr float kSpin = -80.0f;  // degrees per second
constexpr float kReach = 1.35f;  // pull radius over the hole's radius
constexpr float kCore = 0.6f;    // depth (over the radius) from which crows are caught
}  // namespace

BlackHole::BlackHole(Vector2 point) : Projectile(u"Graphics/BlackHole.png", 34, point.x, point.y) {
    SetSize(128.0f, 128.0f);
    SetTextureRect(0.0f, 0.0f, 128.0f, 128.0f);
    SetRotation(static_cast<float>(Rand() % 90));
    SetCentered(true);
    SetScale(0.0f);
}

float BlackHole::GetPullRadius() const {
    const float scale = GetSprite() != nullptr ? GetSprite()->scaleX : 0.0f;
    // At scale 1 this is 1.35 * 128 = 172.8 pixels. GetSize follows the scale too, so at scale 0.5
    // it is 43.2.
    return kReach * scale * GetSize().x;
}

bool BlackHole::Update(float dt) {
    switch (state) {
        case kGrowing:
            timer += dt;
            if (timer >= phaseTime) {
                // The old phase length is subtracted before the new one is set, so overshoot
                // carries over: a timer of 0.21 s starts the hold at 0.01 s.
                timer -= phaseTime;
                phaseTime = 3.0f;
                SetScale(1.0f);
                state = kHolding;
            } else {
                SetScale(timer / phaseTime);
            }
            Rotate(kSpin * dt);
            Pull(dt);
            return true;
        case kHolding:
            timer += dt;
            if (timer >= phaseTime) {
                timer -= phaseTime;
                state = kCollapsing;
                phaseTime = 0.2f;
            }
            Rotate(kSpin * dt);
            Pull(dt);
            return true;
        default:
            break;
    }
    timer += dt;
    if (timer < phaseTime) {
        SetScale(1.0f - timer / phaseTime);
        Rotate(kSpin * dt);
        return true;
    }
    while (!captured.empty()) {
        // Swallow erases the crow from the set, which is what ends this loop.
        Swallow(*captured.begin());
    }
    if (swallowed > 0) {
        const Vector2 p = GetPosition();
        // Three crows give 60 feathers; from eight on, the limit of 150 applies.
        FeatherManager::Get().SpawnFeatherCloud(SpawnPoint{p.x, p.y, 0.6f},
                                                std::min(20 * swallowed, 150), 15.0f, Vector2{});
    }
    const Vector2 centre = GetPosition();
    ShotEffects::Get().Ring(centre, 190.0f, Color{0.75f, 0.6f, 1.0f, 0.9f}, 0.3f);
    Weapon::ScoreKills(swallowed, centre);
    return false;
}

void BlackHole::Pull(float dt) {
    const float scale = GetSprite() != nullptr ? GetSprite()->scaleX : 0.0f;
    const float radius = scale * GetSize().x;
    const float reach = kReach * radius;
    const Vector2 centre = GetPosition();
    const CrowManager& flock = CrowManager::Get();
    for (std::size_t i = 0; i < flock.GetActiveCount(); ++i) {
        Crow* crow = flock.GetActiveCrow(i);
        const Vector2 c = crow->GetPosition();
        const Vector2 d{centre.x - c.x, centre.y - c.y};
        const float dist = std::sqrt(d.x * d.x + d.y * d.y);
        if (!(dist < reach)) {
            continue;
        }
        const float depth = reach - dist;
        // A crow right on the centre has no direction to be pulled in.
        const Vector2 dir = dist > 0.0f ? Vector2{d.x / dist, d.y / dist} : Vector2{};
        float speed = 0.0f;
        // At full size the reach is 172.8 and the core depth 76.8, so crows within 96 pixels of
        // the centre are caught.
        if (depth >= kCore * radius) {
            Vector2 v = crow->GetVelocity();
            v.x *= 1.0f - dt;
            v.y *= 1.0f - dt;
            crow->SetVelocity(v);
            speed = 2.0f * depth;
            if (!crow->IsDying()) {
                captured.insert(crow);
                crow->Kill(1, 0.0f, 0.0f);
            }
        } else if (captured.count(crow) != 0) {
            // A caught crow that got out to the rim is swallowed at once.
            Swallow(crow);
            continue;
        } else {
            speed = depth;
        }
        float move = speed * dt * (crow->GetScale() + 1.0f);
        // The step is cut to the distance left, so a crow lands on the centre instead of
        // overshooting it. A crow that was dying before the hole could catch it is not in
        // captured, so it vanishes without being counted.
        if (dist < move) {
            move = dist;
            if (captured.count(crow) != 0) {
                Swallow(crow);
            } else {
                MakeVanish(crow);
            }
        }
        crow->Move(dir.x * move, dir.y * move);
    }
}

void BlackHole::MakeVanish(Crow* crow) {
    crow->SetDeathKind(5);
    // An arrow that carries the crow lets go of it at once.
    crow->DetachFromCarrier();
}

void BlackHole::Swallow(Crow* crow) {
    MakeVanish(crow);
    captured.erase(crow);
    swallowed += 1;
}
