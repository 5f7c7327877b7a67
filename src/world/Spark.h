#pragma once

#include <string>

#include "app/Types.h"
#include "world/Entity.h"

// One short-lived mark of a shot (a puff, a flash, a tracer, a pellet spark, a fireball, a
// ring): a centred sprite that runs through its frames (cells side by side from its first cell),
// grows or shrinks from its start scale to its end scale and fades out over the second half of
// its life. Only the effects manager makes them.
class Spark : public Entity {
public:
    struct Look {
        const char16_t* texture = u"Graphics/ShotEffects.png";
        Rect cell;          // the first frame's cell
        int frames = 1;     // cells side by side from the first
        Vector2 size;       // drawn size at scale 1
        Color color;        // tint; its alpha is the opacity before the fade
        float life = 0.2f;  // seconds
        float startScale = 1.0f;
        float endScale = 1.0f;
        float wobble = 0.0f;  // degrees the sprite rocks to each side, a few times a second
    };

    // Shown at once, centred on at, turned by rotation degrees.
    Spark(const Look& look, Vector2 at, float rotation);

    // Advances the age; false once the life has run out.
    bool Update(float dt);

    float GetAge() const { return age; }
    const Look& GetLook() const { return look; }

private:
    // Frame, scale, rocking and opacity at the current age.
    void Apply();

    Look look;
    float baseRotation = 0.0f;
    float age = 0.0f;
};
