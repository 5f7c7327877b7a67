#pragma once

#include "app/Types.h"
#include "world/Projectile.h"

// The nuke's missile: it comes down for 2.4 s from above the screen toward the shot point's x,
// then whites out the screen, makes every crow that is not already dying vanish (for no points)
// and leaves a mushroom cloud; the flash stays opaque for 3 s and fades out by 6.5 s. It holds
// the flock on its perches while it flies.
class NuclearMissile : public Projectile {
public:
    explicit NuclearMissile(Vector2 point);

    bool Update(float dt) override;

    bool HasExploded() const { return exploded; }
    bool AreFeathersDone() const { return feathersDone; }

private:
    bool UpdateFlight(float dt);
    bool UpdateExplosion(float dt);
    void Explode();

    Vector2 target;  // the shot point's x, and 800 (below the screen)
    float phaseTime = 2.4f;
    float timer = 0.0f;
    float fadeStart = 3.0f;
    bool exploded = false;
    bool feathersDone = false;
};
