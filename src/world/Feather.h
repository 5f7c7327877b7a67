#pragma once

#include <cstdint>

#include "app/Types.h"
#include "world/Entity.h"

// One feather of a burst: launched from a hit crow, it flies out with a fading burst velocity,
// then drifts down swaying sideways, rocking about its heading and spinning through its 12
// frames, and fades out between its third and fourth second. Pooled by the FeatherManager.
class Feather : public Entity {
public:
    // A hidden feather on draw layer 23 with every field zero.
    Feather();

    // Starts the feather at the spawn point's position with the burst's scale: v is its random
    // launch vector, spread multiplies the burst, direction (when not zero) throws the feathers
    // along an impact. Shows the feather.
    void Launch(SpawnPoint at, Vector2 v, float spread, Vector2 direction);
    // One frame of drifting; false when the feather is finished (4 s old or off screen).
    virtual bool Update(float dt);

    Vector2 GetBurstVelocity() const { return burstVelocity; }
    Vector2 GetDirection() const { return direction; }
    float GetHeading() const { return heading; }
    float GetAge() const { return age; }
    float GetScale() const { return scale; }
    bool IsSettled() const { return settled; }

private:
    // Advances the just started spin animation by r + 1 frames (and a hundredth of a second);
    // returns the frame then due, as UpdateAnimation would.
    std::int32_t SkipSpinFrames(int r);
    // Shows frame f (0-11) of the 4 x 3 sheet of 32 x 16 cells.
    void SetFrame(int frame);

    Vector2 sway;
    Vector2 burstVelocity;
    float wind = 0.0f;
    float fallSpeed = 0.0f;
    Vector2 direction;
    bool settled = false;
    float phase = 0.0f;
    float phaseRate = 0.0f;
    float heading = 0.0f;
    float fadeTimer = 0.0f;
    float age = 0.0f;
    float scale = 0.0f;
};
