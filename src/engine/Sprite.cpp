#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/GraphicsEngine.h"
#include "engine/Texture.h"

namespace {

float PixelToGL() {
    return GraphicsEngine::Get().pixelToGL;
}

// Half a texel, towards the inside of an extent of that sign; half the extent when it is less
// than a texel across, so that its coordinates meet at its centre.
float HalfTexelInset(float extent) {
    const float inset = std::min(0.5f, std::fabs(extent) * 0.5f);
    return extent < 0.0f ? -inset : inset;
}

// Whether a span of the screen that starts at start (pixels) and is length pixels long, showing
// texels texels, samples each texel at its centre.
bool TexelForPixel(float start, float length, float texels) {
    constexpr float kEpsilon = 1e-3f;
    return std::fabs(length - texels) < kEpsilon && std::fabs(start - std::round(start)) < kEpsilon;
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
    const float iw = texture->reciprocalWidth;
    const float ih = texture->reciprocalHeight;
    const float uLeft = x * iw;
    const float uRight = (x + w) * iw;
    const float vTop = y * ih;
    const float vBottom = (y + h) * ih;
    const float coordinates[8] = {uRight, vTop, uRight, vBottom, uLeft, vTop, uLeft, vBottom};
    const float insetX = HalfTexelInset(w) * iw;
    const float insetY = HalfTexelInset(h) * ih;
    const float inset[8] = {uRight - insetX, vTop + insetY, uRight - insetX, vBottom - insetY,
                            uLeft + insetX,  vTop + insetY, uLeft + insetX,  vBottom - insetY};
    for (int i = 0; i < 8; ++i) {
        textureCoordinates[i] = coordinates[i];
        insetTextureCoordinates[i] = inset[i];
    }
    FindCoveredParts(std::min(x, x + w), std::min(y, y + h), std::max(x, x + w),
                     std::max(y, y + h));
}

void Sprite::FindCoveredParts(float left, float top, float right, float bottom) {
    constexpr float kColumnTexels = 128.0f;
    const int count = std::clamp(static_cast<int>(std::ceil((right - left) / kColumnTexels)), 1,
                                 kMaxCoveredParts);
    coveredTexture = texture;
    // A rectangle reaching beyond the image shows texels wrapped around from the far side: it
    // is drawn whole.
    if (left < 0.0f || top < 0.0f || right > static_cast<float>(texture->width) ||
        bottom > static_cast<float>(texture->height)) {
        coveredPartCount = 0;
        return;
    }
    coveredPartCount = static_cast<std::uint8_t>(count);
    const int rectLeft = static_cast<int>(std::floor(left));
    const int rectRight = static_cast<int>(std::ceil(right));
    for (int i = 0; i < count; ++i) {
        const float columnLeft = left + (right - left) * static_cast<float>(i) / count;
        const float columnRight =
            i + 1 == count ? right : left + (right - left) * static_cast<float>(i + 1) / count;
        float* part = coveredParts[i];
        // The texels a sample inside the column may read: one more on each side, except beyond
        // the rectangle, which drawing never reads (its coordinates are inset, or each sample
        // falls on a texel's centre).
        int box[4];
        if (!texture->FindCoveredBox(
                std::max(static_cast<int>(std::floor(columnLeft)) - 1, rectLeft),
                static_cast<int>(std::floor(top)),
                std::min(static_cast<int>(std::ceil(columnRight)) + 1, rectRight),
                static_cast<int>(std::ceil(bottom)), box)) {
            part[0] = part[2] = columnLeft;
            part[1] = part[3] = top;
            continue;
        }
        part[0] = std::max(columnLeft, static_cast<float>(box[0]) - 0.5f);
        part[1] = std::max(top, static_cast<float>(box[1]) - 0.5f);
        part[2] = std::min(columnRight, static_cast<float>(box[2]) + 0.5f);
        part[3] = std::min(bottom, static_cast<float>(box[3]) + 0.5f);
    }
}

bool Sprite::GetDrawnTextureCoordinates(float displayScale, float out[8]) const {
    const float k = PixelToGL();
    const float w = std::fabs(width * scaleX) * displayScale;
    const float h = std::fabs(height * scaleY) * displayScale;
    const float left = centreX / k * displayScale - w * 0.5f;
    const float top = centreY / k * displayScale - h * 0.5f;
    const bool unturned = angle == 0.0f;
    // Texels the rectangle spans: uRight - uLeft and vBottom - vTop.
    const float texelsX = std::fabs(textureCoordinates[0] - textureCoordinates[4]) *
                          static_cast<float>(texture->width);
    const float texelsY = std::fabs(textureCoordinates[3] - textureCoordinates[1]) *
                          static_cast<float>(texture->height);
    const bool exactX = unturned && TexelForPixel(left, w, texelsX);
    const bool exactY = unturned && TexelForPixel(top, h, texelsY);
    const float* us = exactX ? textureCoordinates : insetTextureCoordinates;
    const float* vs = exactY ? textureCoordinates : insetTextureCoordinates;
    for (int i = 0; i < 8; i += 2) {
        out[i] = us[i];
        out[i + 1] = vs[i + 1];
    }
    return exactX && exactY;
}

Vector2 Sprite::GetPosition() const {
    const float k = PixelToGL();
    return {centreX / k, centreY / k};
}
