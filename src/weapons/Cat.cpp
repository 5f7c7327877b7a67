/*
 * Drops a projectile that on landing either misses or stays, and moves it by velocity after
 * whichever step ran. The landing scan strikes every crow in reach, and hits tells whether there
 * was one. A hit hides the sprite, creates the cloud and keeps scanning for newcomers each frame
 * until the time is up, and only then are all hits scored together. The struck set keeps a crow
 * from being counted twice.
 */
#include "weapons/Cat.h"

#include <cmath>
#include <vector>

#include "app/Random.h"
#include "engine/SoundManager.h"
#include "weapons/Weapon.h"
#include "world/Cloud.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/ShotEffects.h"

namespace {
constexpr float kGravity = 400.0f;
constexpr float kReach = 36.0f;
constexpr float kKnock = 200.0f;
constexpr float kLandedTime = 2.0f;

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

Cat::Cat(Vector2 point) : Projectile(u"Graphics/Cat.png", 25, point.x, point.y), target(point) {
    SetSize(72.0f, 70.0f);
    SetTextureRect(0.0f, 0.0f, 72.0f, 70.0f);
    SetCentered(true);
}

// Defined here, where Cloud.h is included, because the unique_ptr needs the complete CatCloud to
// delete it.
Cat::~Cat() = default;

bool Cat::Update(float dt) {
    bool alive = true;
    switch (state) {
        case kDropping:
            alive = UpdateDropping(dt);
            break;
        case kMissed:
            alive = UpdateMissed(dt);
            break;
        default:
            alive = UpdateLanded(dt);
            break;
    }
    const Vector2 p = GetPosition();
    SetPosition(p.x + velocity.x * dt, p.y + velocity.y * dt);
    return alive;
}

bool Cat::UpdateDropping(float dt) {
    timer += dt;
    if (timer < phaseTime) {
        // The scale goes from 1 to 0.5, passing 0.75 at 0.25 s. Starting at -100 with gravity 400,
        // the cat first rises and is back near its starting height after 0.5 s.
        SetScale(0.5f + 0.5f * (phaseTime - timer) / phaseTime);
        velocity.y += kGravity * dt;
        return true;
    }
    const CrowManager& flock = CrowManager::Get();
    for (std::size_t i = 0; i < flock.GetActiveCount(); ++i) {
        Crow* crow = flock.GetActiveCrow(i);
        if (InReach(crow)) {
            Strike(crow, true);
        }
    }
    if (hits == 0) {
        state = kMissed;
        // The overshoot of the drop is kept, and the shrinking goes on from 0.5, where the drop
        // ended, down to 0.
        timer -= 0.5f;
        phaseTime = 0.5f;
        return true;
    }
    SoundManager::Get().Play(SoundId::CatHit, false, 1.0f);
    phaseTime = kLandedTime;
    timer = 0.0f;
    state = kLanded;
    Hide();
    SetPosition(target);
    // UpdateLanded uses the cloud without a null check, so it must exist before the next update.
    cloud = std::make_unique<CatCloud>(target.x, target.y);
    // The cat itself hides in its cloud; the scuffle shows where it sits.
    ShotEffects::Get().CatBrawl(target, kLandedTime);
    ShotEffects::Get().Puff(target, 60.0f);
    return true;
}

bool Cat::UpdateMissed(float dt) {
    timer += dt;
    if (timer >= phaseTime) {
        return false;
    }
    SetScale(0.5f * (phaseTime - timer) / phaseTime);
    velocity.y += kGravity * dt;
    return true;
}

bool Cat::UpdateLanded(float dt) {
    velocity = {};
    cloud->Update(dt);
    timer += dt;
    if (timer > kLandedTime) {
        Weapon::ScoreKills(hits, target);
        return false;
    }
    const CrowManager& flock = CrowManager::Get();
    for (std::size_t i = 0; i < flock.GetActiveCount(); ++i) {
        Crow* crow = flock.GetActiveCrow(i);
        if (InReach(crow)) {
            Strike(crow, false);
        }
    }
    return true;
}

bool Cat::InReach(const Crow* crow) const {
    return !crow->IsDying() && struck.count(crow) == 0 &&
           Distance(GetPosition(), crow->GetPosition()) < kReach;
}

void Cat::Strike(Crow* crow, bool loud) {
    hits += 1;
    if (loud && hits == 1) {
        SoundManager::Get().Play(SoundId::BowHit, false, 1.0f);
        Weapon::AlarmFlock(0.0f);
    }
    const Vector2 cat = GetPosition();
    const Vector2 c = crow->GetPosition();
    const float dist = Distance(cat, c);
    if (dist > 0.0f) {
        // Dividing by dist turns the offset into a unit vector: a crow 30 pixels to the right with
        // scale 0.5 gets a speed of 100 added toward the left. At distance 0 there is no
        // direction, so no push.
        const float push = kKnock * crow->GetScale() / dist;
        Vector2 v = crow->GetVelocity();
        v.x += (cat.x - c.x) * push;
        v.y += (cat.y - c.y) * push;
        crow->SetVelocity(v);
    }
    crow->Kill(0, 0.0f, 0.0f);
    FeatherManager::Get().SpawnFeatherCloud(SpawnPoint{cat.x, cat.y, crow->GetScale()},
                                            3 + Rand() % 4, 10.0f, Vector2{});
    struck.insert(crow);
}
