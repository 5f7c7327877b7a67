#pragma once

#include <cstdint>
#include <vector>

#include "app/Types.h"
#include "world/Projectile.h"

class Crow;

// The bow's arrow: it hops for 0.3 s, then strikes at the shot point. An arrow that hits
// skewers every crow there and falls with them hanging along its shaft until it leaves the
// screen, where they vanish; one that misses shrinks away in another 0.3 s.
class Arrow : public Projectile {
public:
    enum : std::int32_t { kFlyingIn = 0, kMissed = 1, kCarrying = 2 };

    explicit Arrow(Vector2 point);

    bool Update(float dt) override;
    // Lets go of a crow that leaves play (it keeps its place in the spacing along the shaft).
    void Detach(Crow* crow) override;

    std::int32_t GetState() const { return state; }
    const std::vector<Crow*>& GetCrows() const { return crows; }
    Vector2 GetVelocity() const { return velocity; }
    float GetCrowSize() const { return crowSize; }

private:
    bool UpdateFlyingIn();
    bool UpdateMissed();
    bool UpdateCarrying();
    // Hangs the crows along the shaft behind the point, the first attached nearest to it.
    void PlaceCrows();
    void Attach(Crow* crow);

    std::int32_t state = kFlyingIn;
    Vector2 target;
    Vector2 velocity{0.0f, -50.0f};
    std::vector<Crow*> crows;  // skewered, in order of attachment; not owned
    std::int32_t detached = 0;
    float crowSize = 0.0f;  // mean scale of the skewered crows
    float phaseTime = 0.3f;
    float timer = 0.0f;
};
