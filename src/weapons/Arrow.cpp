/*
 * Moves a projectile through three states, flying in and then either missed or carrying, with one
 * Update that runs the state's step before gravity, movement and rotation. The strike happens
 * once, when the flight timer runs out: it queries the crows around target, scores them and picks
 * the next state. From then on crows and detached describe the skewer, and each carrying frame
 * places the crows again after the arrow has moved. A false result from Update means the arrow is
 * done.
 */
#include "weapons/Arrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/SoundManager.h"
#include "weapons/Weapon.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/ShotEffects.h"

namespace {
constexpr float kGravity = 400.0f;
constexpr float kStrikeRadius = 2.0f;
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// v / |v|, or (0, 0) for the zero vector.
Vector2 Unit(Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f) {
        return {};
    }
    return {v.x / length, v.y / length};
}

// Off screen by more than the arrow's length; the truncated position is read as unsigned so
// that a position left of or above the screen counts as far off.
bool IsFarOffScreen(Vector2 p) {
    const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(p.x));
    const auto y = static_cast<std::uint32_t>(static_cast<std::int32_t>(p.y));
    // The limits are 1088 and 832: x = 1088 still counts as near, while x = -1 becomes 4294967295
    // and is far off at once.
    return x > 1024u + 64u || y > 768u + 64u;
}
}  // namespace

Arrow::Arrow(Vector2 point)
    : Projectile(u"Graphics/Arrow.png", 22, point.x, point.y), target(point) {
    SetSize(16.0f, 16.0f);
    SetTextureRect(0.0f, 0.0f, 16.0f, 16.0f);
    SetCentered(true);
}

bool Arrow::Update(float dt) {
    // Capping the timer makes a phase end exactly at phaseTime, so the subtraction on a miss
    // restarts it at 0.
    timer = std::min(timer + dt, phaseTime);
    bool alive = true;
    switch (state) {
        case kFlyingIn:
            alive = UpdateFlyingIn();
            break;
        case kMissed:
            alive = UpdateMissed();
            break;
        default:
            alive = UpdateCarrying();
            break;
    }
    velocity.y += kGravity * dt;
    const Vector2 p = GetPosition();
    SetPosition(p.x + velocity.x * dt, p.y + velocity.y * dt);
    // For an arrow falling straight down atan2 gives 90 degrees and the sum is 360, so the picture
    // is drawn unturned.
    SetRotation(std::atan2(velocity.y, velocity.x) * kDegrees + 270.0f);
    if (state == kCarrying) {
        PlaceCrows();
    }
    return alive;
}

bool Arrow::UpdateFlyingIn() {
    if (timer / phaseTime >= 0.5f) {
        SetTextureRect(16.0f, 0.0f, 16.0f, 16.0f);
    }
    if (timer < phaseTime) {
        return true;
    }
    const auto hits = CrowManager::Get().CrowsInCircle(target, kStrikeRadius);
    const auto n = static_cast<std::int32_t>(hits.size());
    Weapon::RecordKills(n);
    Weapon::ScoreKills(n, target);
    if (n > 0) {
        ShotEffects::Get().Puff(target, 34.0f);
    }
    crowSize = 0.0f;
    // The flight speed is dropped here: a hit sums the crows' velocities into the cleared value,
    // and a miss falls from rest.
    velocity = {};
    bool first = true;
    for (Crow* crow : hits) {
        if (first) {
            SoundManager::Get().Play(SoundId::BowHit, false, 0.6f);
            first = false;
        }
        if (!crow->IsDying()) {
            crow->Kill(6, 0.0f, 0.0f);
        }
        const Vector2 v = crow->GetVelocity();
        velocity.x += v.x;
        velocity.y += v.y;
        crowSize += crow->GetScale();
        Attach(crow);
        // The flock waits a while before it takes off, so the skewer can be watched.
        Weapon::AlarmFlock(3.0f);
    }
    if (n > 0) {
        velocity.x /= static_cast<float>(n);
        velocity.y /= static_cast<float>(n);
        crowSize /= static_cast<float>(n);
        Vector2 d = Unit(velocity);
        // Crows whose velocities cancel out give no direction, so the arrow then steps straight
        // down.
        if (d.x == 0.0f && d.y == 0.0f) {
            d = {0.0f, 1.0f};
        }
        Move(d.x * 10.0f, d.y * 10.0f);
        state = kCarrying;
        SetScale(crowSize);
        SetSize(16.0f, 64.0f);
        SetTextureRect(48.0f, 0.0f, 16.0f, 64.0f);
        SetCentered(true);
    } else {
        state = kMissed;
        timer -= phaseTime;
    }
    return true;
}

bool Arrow::UpdateMissed() {
    SetScale(1.0f - timer / phaseTime);
    return timer < phaseTime;
}

bool Arrow::UpdateCarrying() {
    if (!IsFarOffScreen(GetPosition())) {
        return true;
    }
    // Detach erases from crows, so the carrier is cleared directly here; calling Detach inside
    // this loop would invalidate its iterators.
    for (Crow* crow : crows) {
        crow->SetDeathKind(5);
        crow->SetCarrier(nullptr);
    }
    crows.clear();
    return false;
}

void Arrow::PlaceCrows() {
    if (crows.empty()) {
        return;
    }
    const auto n = static_cast<float>(crows.size()) + static_cast<float>(detached);
    // Four crows of mean scale 1 get a spacing of 5 and hang 5, 10, 15 and 20 pixels behind the
    // arrow's position. When the first lets go, detached becomes 1 and the others stay at 10, 15
    // and 20.
    const float spacing = crowSize * 20.0f / n;
    const Vector2 u = Unit({-velocity.x, -velocity.y});
    const Vector2 p = GetPosition();
    const float rotation = GetRotation();
    for (std::size_t i = 0; i < crows.size(); ++i) {
        const float along =
            (static_cast<float>(i) + static_cast<float>(detached)) * spacing + crowSize * 5.0f;
        crows[i]->SetPosition(p.x + u.x * along, p.y + u.y * along);
        crows[i]->SetRotation(rotation);
    }
}

void Arrow::Attach(Crow* crow) {
    crow->SetCarrier(this);
    crows.push_back(crow);
    if (crows.size() == 1) {
        Weapon::PlayCrowCry();
    }
}

void Arrow::Detach(Crow* crow) {
    const auto it = std::find(crows.begin(), crows.end(), crow);
    // A crow that is not on this arrow changes nothing, so detached counts only real releases.
    if (it != crows.end()) {
        crows.erase(it);
        detached += 1;
    }
}
