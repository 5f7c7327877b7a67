#pragma once

#include <string>

#include "ui/IUIImage.h"

// The mouse pointer: an image that follows the mouse every frame.
class Cursor : public IUIImage {
public:
    Cursor(const std::u16string& textureName, std::uint32_t layer, float x, float y);

    // Moves to the mouse position in virtual pixels. Has no children; returns true.
    bool Update(float dt) override;
};
