#pragma once

#include <cstdint>
#include <string>

#include "app/Types.h"

struct Sprite;
class DrawableObject;

// Helpers for the loose sprites that texts and digit counters draw with (they are not UI
// elements of their own), and the hit test every pointer-driven control shares.

// A pooled sprite with that texture, not centred, of size w x h, filed in the layer. It starts
// drawn when `visible` is set and hidden otherwise.
Sprite* AcquireLayerSprite(const std::u16string& textureName, std::uint32_t layer, float w, float h,
                           bool visible);

// Shows or hides a loose sprite: moves it between the drawn and hidden parts of its batch and
// sets its flag (only the flag for a sprite whose texture failed to load).
void SetSpriteVisible(Sprite* sprite, bool visible);

// Sets the sprite's colour to the four components.
void TintSprite(Sprite* sprite, Color color);

// True when the point lies strictly inside the element's on-screen box: centred on its sprite's
// centre and measuring GetSize(). Elements without a sprite are never hit.
bool HitTest(const DrawableObject& element, Vector2 point);
