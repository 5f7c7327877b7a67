#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "app/Types.h"
#include "world/Projectile.h"

class CatCloud;
class Crow;

// The catapulted cat: it drops for 0.5 s (shrinking as it falls away from the viewer) and lands
// on the shot point. If crows are within 36 pixels it knocks them out and sits in a puff cloud
// for 2 s, knocking out every crow that comes as close, and then scores them all; otherwise it
// keeps falling and vanishes.
class Cat : public Projectile {
public:
    enum : std::int32_t { kDropping = 0, kMissed = 1, kLanded = 2 };

    explicit Cat(Vector2 point);
    ~Cat() override;

    bool Update(float dt) override;

    std::int32_t GetState() const { return state; }
    std::int32_t GetHits() const { return hits; }
    const CatCloud* GetCloud() const { return cloud.get(); }

private:
    bool UpdateDropping(float dt);
    bool UpdateMissed(float dt);
    bool UpdateLanded(float dt);
    // Knocks the crow out toward the cat; the first crow of the cat also makes it cry out.
    void Strike(Crow* crow, bool loud);
    // Not dying, not struck yet and within reach of the cat.
    bool InReach(const Crow* crow) const;

    std::int32_t state = kDropping;
    std::int32_t hits = 0;
    float phaseTime = 0.5f;
    float timer = 0.0f;
    Vector2 target;
    Vector2 velocity{0.0f, -100.0f};
    std::unique_ptr<CatCloud> cloud;
    std::set<const Crow*> struck;  // not owned
};
