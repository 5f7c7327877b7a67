#pragma once

#include <cstdint>
#include <set>

#include "app/Types.h"
#include "world/Projectile.h"

class Crow;

// The particle gun's shot: a hole that grows for 0.2 s, pulls crows in for 3 s and collapses in
// 0.2 s. Crows near it are caught (killed and held) and dragged in, bigger ones faster; crows
// further out drift toward it; every crow that reaches the centre vanishes. The caught crows
// that vanished are scored, and burst into feathers, when the hole closes.
class BlackHole : public Projectile {
public:
    enum : std::int32_t { kGrowing = 0, kHolding = 1, kCollapsing = 2 };

    explicit BlackHole(Vector2 point);

    bool Update(float dt) override;

    std::int32_t GetState() const { return state; }
    std::int32_t GetSwallowed() const { return swallowed; }
    const std::set<Crow*>& GetCaptured() const { return captured; }
    // Radius within which crows are pulled: 1.35 x 128 x scale^2.
    float GetPullRadius() const;

private:
    void Pull(float dt);
    // The crow vanishes at its next update; it is dropped from whatever arrow carries it.
    static void MakeVanish(Crow* crow);
    // A vanishing crow that was caught counts as swallowed.
    void Swallow(Crow* crow);

    std::int32_t state = kGrowing;
    std::set<Crow*> captured;  // caught crows, not owned
    std::int32_t swallowed = 0;
    float phaseTime = 0.2f;
    float timer = 0.0f;
};
