#pragma once

#include "app/Types.h"
#include "world/Projectile.h"

// The rocket launcher's shot: it wobbles between two random points near the shot point for
// 0.5 s, shrinking into the distance, and then explodes, blowing away every crow within a
// blast radius scaled by the crow's size.
class Rocket : public Projectile {
public:
    explicit Rocket(Vector2 point);

    bool Update(float dt) override;

    // Blast radius for a crow of the given scale: 80 x (1 - (0.6 - scale) x 0.5).
    static float BlastRadius(float crowScale);

private:
    void Explode();

    Vector2 target;
    float phaseTime = 0.5f;
    float timer = 0.0f;
    Vector2 waypoints[2];
};
