#pragma once

#include <string>

#include "app/Types.h"
#include "ui/IUIElement.h"

// The plain textured UI element; it remembers its texture rectangle.
class IUIImage : public IUIElement {
public:
    IUIImage(const std::u16string& textureName, std::uint32_t layer, float x, float y);

    using IUIElement::SetTextureRect;
    // Stores the rectangle, then applies it to the sprite.
    void SetTextureRect(float x, float y, float w, float h) override;
    Rect GetTextureRect() const { return textureRect; }

protected:
    Rect textureRect;
};
