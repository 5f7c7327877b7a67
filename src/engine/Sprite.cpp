#include "engine/Sprite.h"

#include "engine/GraphicsEngine.h"
#include "engine/Texture.h"

namespace {

float PixelToGL() {
    return GraphicsEngine::Get().pixelToGL;
}

}  // namespace

void Sprite::Reset() {
    *this = Sprite{};
}

void Sprite::SetPosition(float x, float y) {
    const float k = PixelToGL();
    centreX = x * k;
    centreY = y * k;
    if (!centered) {
        centreX += width * 0.5f * scaleX * k;
        centreY += height * 0.5f * scaleY * k;
    }
}

void Sprite::SetSize(float w, float h) {
    const float k = PixelToGL();
    if (!centered) {
        centreX -= (width - w) * 0.5f * scaleX * k;
        centreY -= (height - h) * 0.5f * scaleY * k;
    }
    width = w;
    height = h;
    const float hw = w * 0.5f * k;
    const float hh = h * 0.5f * k;
    const float corners[8] = {-hw, hh, -hw, -hh, hw, hh, hw, -hh};
    for (int i = 0; i < 8; ++i) {
        vertices[i] = corners[i];
    }
}

void Sprite::SetScale(float sx, float sy) {
    const float k = PixelToGL();
    if (!centered) {
        centreX -= (scaleX * width - width * sx) * 0.5f * k;
        centreY -= (scaleY * height - height * sy) * 0.5f * k;
    }
    scaleX = sx;
    scaleY = sy;
}

void Sprite::SetCentered(bool value) {
    if (value == centered) {
        return;
    }
    const float k = PixelToGL();
    const float dx = width * 0.5f * scaleX * k;
    const float dy = height * 0.5f * scaleY * k;
    if (value) {
        centreX -= dx;
        centreY -= dy;
    } else {
        centreX += dx;
        centreY += dy;
    }
    centered = value;
}

void Sprite::SetTextureRect(float x, float y, float w, float h) {
    if (texture == nullptr) {
        return;
    }
    const float uLeft = x * texture->reciprocalWidth;
    const float uRight = (x + w) * texture->reciprocalWidth;
    const float vTop = y * texture->reciprocalHeight;
    const float vBottom = (y + h) * texture->reciprocalHeight;
    const float coordinates[8] = {uRight, vTop, uRight, vBottom, uLeft, vTop, uLeft, vBottom};
    for (int i = 0; i < 8; ++i) {
        textureCoordinates[i] = coordinates[i];
    }
}

Vector2 Sprite::GetPosition() const {
    const float k = PixelToGL();
    return {centreX / k, centreY / k};
}
