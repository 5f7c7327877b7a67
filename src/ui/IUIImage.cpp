/*
 * Tags the element as an image and keeps a readable copy of the rectangle its sprite shows.
 */
#include "ui/IUIImage.h"

IUIImage::IUIImage(const std::u16string& textureName, std::uint32_t layer, float x, float y)
    : IUIElement(textureName, layer, x, y) {
    kind = kKindImage;
}

void IUIImage::SetTextureRect(float rx, float ry, float w, float h) {
    textureRect = Rect{rx, ry, w, h};
    IUIElement::SetTextureRect(rx, ry, w, h);
}
