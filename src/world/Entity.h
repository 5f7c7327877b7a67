#pragma once

#include <cstdint>
#include <string>

#include "engine/AnimationPlayer.h"
#include "engine/DrawableObject.h"

// Base of every object of the game world (crows, feathers, cloud parts, the bonus banner,
// projectiles): a drawable with a flip-book player, so that the object can run an animation out
// of its sprite sheet. What a frame index shows is decided by the subclass.
class Entity : public DrawableObject {
public:
    // A visible sprite of that texture on that draw layer at (x, y); the player is idle.
    Entity(const std::u16string& textureName, std::uint32_t layer, float x, float y);

    // Starts sequence `sequence` of the AnimationTable at frameTime seconds per frame and returns
    // its first frame index, or -1 (player idle) when the table has no such sequence.
    std::int32_t PlayAnimation(int sequence, float frameTime);
    // Advances the player by dt seconds; the frame index that became due, or -1 when the frame
    // did not change. Callers may scale dt to run the animation faster or slower.
    std::int32_t UpdateAnimation(float dt);

    const AnimationPlayer& GetAnimation() const { return animation; }

protected:
    AnimationPlayer animation;
};
