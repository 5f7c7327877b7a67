/*
 * Carries a crow from spawn point to pool. Init perches it, and each Update lets the current state
 * act and then moves the crow by its velocity. Kill and StartFlying switch the state from outside,
 * between those updates. The states choose poses through the frame helpers here, which also keep
 * the hit box used by HitTest in step with the picture. Once Update returns false, the manager
 * calls Retire, and only Init makes the crow usable again.
 */
#include "world/Crow.h"

#include <cmath>
#include <numbers>

#include "app/Distance.h"
#include "app/Random.h"
#include "world/CrowManager.h"
#include "world/Projectile.h"

namespace {

constexpr float kNoHit = -20000.0f;

// On screen when the position, truncated toward zero, lies inside 1024 x 768 (edges included),
// so x = -0.5 still counts as column 0.
bool OnScreen(Vector2 p) {
    const float tx = std::trunc(p.x);
    const float ty = std::trunc(p.y);
    return tx >= 0.0f && tx <= 1024.0f && ty >= 0.0f && ty <= 768.0f;
}

}  // namespace

Crow::Crow() : Entity(u"Graphics/KrakaSittande.png", 12, 0.0f, 0.0f) {
    Hide();
}

void Crow::Init(SpawnPoint spawnPoint) {
    SetCentered(true);
    SetPosition(spawnPoint.x, spawnPoint.y);
    velocity = Vector2{};
    timer = 0.0f;
    poseDuration = 0.0f;
    // Must be set before the state is entered, because the perched pose multiplies the hit box by
    // it.
    scale = spawnPoint.scale;
    SetScale(scale);
    Show();
    SetAlpha(0.0f);
    carrier = nullptr;
    state = GetState(0);
    state->Enter(*this);
    // Ranges from 0.9 for a Rand() of 0 to 1.1 for kRandMax.
    speedFactor =
        ((2.0f * static_cast<float>(Rand()) / static_cast<float>(kRandMax)) - 1.0f) * 0.1f + 1.0f;
}

bool Crow::Update(float dt) {
    const Vector2 position = GetPosition();
    // Tests the position from before this frame's move, so a crow that flies out is finished one
    // update later.
    if (!OnScreen(position)) {
        // A perched crow outside the view keeps its place while the player pans; anything
        // else that left the view is done.
        return IsIdle();
    }
    const float alpha = GetColor().a;
    if (alpha < 1.0f) {
        SetAlpha(std::fmin(1.0f, alpha + dt));
    }
    previousPosition = position;
    if (state == nullptr) {
        return false;
    }
    const State* next = state->Update(*this, dt);
    // The new state is entered before the move below, so a velocity it sets already counts in this
    // frame.
    if (next != state) {
        state = next;
        if (next != nullptr) {
            next->Enter(*this);
        }
    }
    const Vector2 now = GetPosition();
    SetPosition(now.x + velocity.x * dt, now.y + velocity.y * dt);
    return state != nullptr;
}

void Crow::Kill(DeathKind kind, float impactX, float impactY) {
    // Lets a crow die once, so a second hit cannot add to the kill count.
    if (state == nullptr || IsDying()) {
        return;
    }
    // Kind and impact must be stored before Enter, which reads them to choose the feathers.
    deathKind = kind;
    impact = Vector2{impactX, impactY};
    state = GetState(2);
    state->Enter(*this);
    CrowManager::Get().AddKill();
}

bool Crow::HitTest(Vector2 point, float radius) const {
    const Vector2 position = GetPosition();
    const float dx = point.x - position.x;
    const float dy = point.y - position.y;
    const float hw = hitWidth * 0.5f;
    const float hh = hitHeight * 0.5f;
    // Inside the box's width or height only the other axis needs the radius. With half sizes 8 and
    // 16 and radius 5, (6, 20) hits because 20 - 5 <= 16; (12, 20) goes on to the corner test and
    // misses at distance 5.66.
    if ((std::fabs(dx) <= hw && std::fabs(dy) - radius <= hh) ||
        (std::fabs(dy) <= hh && std::fabs(dx) - radius <= hw)) {
        return true;
    }
    // Beyond a corner: the circle must reach that corner.
    const float cx = dx > 0.0f ? hw : -hw;
    const float cy = dy > 0.0f ? hh : -hh;
    return Distance(dx - cx, dy - cy) <= radius;
}

Vector2 Crow::HitOffset(Vector2 point, float radius) const {
    if (!HitTest(point, radius)) {
        // A zero offset is a real hit on the centre, so a miss needs a far-off value.
        return Vector2{kNoHit, kNoHit};
    }
    const Vector2 position = GetPosition();
    return Vector2{point.x - position.x, point.y - position.y};
}

void Crow::StartFlying() {
    if (!IsIdle()) {
        return;
    }
    state = GetState(1);
    state->Enter(*this);
}

void Crow::Retire() {
    DetachFromCarrier();
    Hide();
    state = nullptr;
}

void Crow::DetachFromCarrier() {
    if (carrier == nullptr) {
        return;
    }
    // Cleared first, so a carrier that looks at the crow sees it already let go.
    Projectile* holder = carrier;
    carrier = nullptr;
    holder->Detach(this);
}

void Crow::SetFrameRect(float rx, float ry, float w, float h) {
    SetTextureRect(rx, ry, w, h);
    // Mirrored frames have a negative width, hence the absolute value: -38 at scale 0.5 gives 19.
    hitWidth = std::fabs(w) * scale;
    hitHeight = std::fabs(h) * scale;
}

void Crow::SetPerchedPose(int pose) {
    // Pose 12 is wider and sits alone at (0, 96); pose 6 is at (32, 32).
    const float w = pose == 12 ? 22.0f : 16.0f;
    SetSize(w, 32.0f);
    SetFrameRect(static_cast<float>(pose % 4 * 16), static_cast<float>(pose / 4 * 32), w, 32.0f);
}

void Crow::SetFlyingFrame(int frame, bool resize) {
    const bool sideView = std::fabs(velocity.x) >= std::fabs(velocity.y);
    const bool mirrored = velocity.x >= 0.0f;
    Rect rect;
    if (frame >= 0) {
        if (sideView) {
            rect = Rect{static_cast<float>(frame * 38), 0.0f, 38.0f, 56.0f};
        } else {
            // The other view is a two-column grid below the side-view row: frame 3 starts at (58,
            // 94).
            rect = Rect{static_cast<float>(frame % 2 * 58), static_cast<float>(56 + frame / 2 * 38),
                        58.0f, 38.0f};
        }
        if (mirrored) {
            // The sheet's frames face left; a right-flying crow reads the frame backwards.
            rect.x += rect.width;
            // Side-view frame 1 becomes x = 76 with width -38.
            rect.width = -rect.width;
        }
    }
    if (resize) {
        if (sideView) {
            SetSize(46.0f, 62.0f);
        } else {
            SetSize(58.0f, 38.0f);
        }
        SetFrameRect(rect.x, rect.y, rect.width, rect.height);
    } else {
        // Later wing beats leave the quad size and hit box as set at take-off.
        SetTextureRect(rect);
    }
}

void Crow::SetFallingPose(int pose) {
    SetFrameRect(static_cast<float>(pose * 32), 0.0f, 32.0f, 56.0f);
}

void Crow::TurnAlongVelocity(float extraDegrees) {
    // A motionless crow gives angle 0, so only the extra degrees remain; straight down gives 90.
    const float angle = std::atan2(velocity.y, velocity.x) * 180.0f / std::numbers::pi_v<float>;
    SetRotation(angle + extraDegrees);
}
