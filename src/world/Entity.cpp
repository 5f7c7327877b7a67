/*
 * Passes animation calls to the player; the returned frame index changes no picture until the
 * caller applies it.
 */
#include "world/Entity.h"

Entity::Entity(const std::u16string& textureName, std::uint32_t layer, float x, float y)
    : DrawableObject(textureName, layer, x, y) {}

std::int32_t Entity::PlayAnimation(int sequence, float frameTime) {
    return animation.Play(sequence, frameTime);
}

std::int32_t Entity::UpdateAnimation(float dt) {
    return animation.Update(dt);
}
