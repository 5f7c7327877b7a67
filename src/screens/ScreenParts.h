#pragma once

#include <cstdint>

#include "app/Types.h"

class IUIButton;
class IUIElement;

// Pieces every screen builds with and moves by.

// An image button of the menu-button picture: row `row` of its 192 x 64 plates, the brighter
// form (x 192) when pressed or under the mouse.
IUIButton* MakeMenuButton(float x, float y, int row, std::uint32_t layer = 20);

// Deletes an element through the UI tree; null is ignored.
void DeleteElement(IUIElement* element);

// One step of an element sliding in: it covers rate x s of the remaining distance (s is the
// frame's step time, at most 0.05 s), never passes the target and lands on it within 1 pixel.
float Approach(float value, float target, float s, float rate = 4.0f);

// One step of an element leaving: it moves away from `reference` by rate x s of the distance
// already between them, so it speeds up as it goes, and stops on `limit` (landing on it within
// 1 pixel).
float RecedeTo(float value, float reference, float limit, float s, float rate = 4.0f);

// The same without a limit.
float Recede(float value, float reference, float s, float rate = 4.0f);
