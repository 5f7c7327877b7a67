#pragma once

#include <cstdint>

#include "app/Types.h"

struct Texture;
struct DrawLayer;

// The render record of one textured, coloured, scaled and rotated quad. Sprites are made only by
// the GraphicsEngine (pooled) and owned by a DrawableObject or a text element while in use.
//
// Geometry is kept in GL units: one virtual pixel is GraphicsEngine::pixelToGL (2 / 768) units.
// The vertices are the quad's corners around its centre in triangle-strip order; Render places
// the quad at the centre, turns it by angle and scales it.
struct Sprite {
    bool centered = false;  // false: the owner's position is the top-left corner; true: the centre
    bool visible = true;    // drawn when true (and in a layer with a texture)
    float width = 0.0f;     // size in virtual pixels, before scale
    float height = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float centreX = 0.0f;  // centre of the quad in GL units
    float centreY = 0.0f;
    float angle = 0.0f;  // degrees, [0, 360); positive turns clockwise on screen
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;
    Texture* texture = nullptr;  // shared, owned by the texture cache; null: never drawn
    float vertices[8] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0.5f};
    float textureCoordinates[8] = {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    // The same rectangle with each edge half a texel inside it (see GetDrawnTextureCoordinates).
    float insetTextureCoordinates[8] = {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    // The parts of the texture rectangle outside of which every sample the rectangle's drawing
    // takes reads only texels without alpha (see SetTextureRect), in texels (left, top, right,
    // bottom): columns side by side from the rectangle's left edge, an empty part with
    // left >= right. Valid while coveredTexture is the texture; otherwise the whole rectangle
    // counts as covered.
    static constexpr int kMaxCoveredParts = 8;
    float coveredParts[kMaxCoveredParts][4] = {};
    std::uint8_t coveredPartCount = 0;
    const Texture* coveredTexture = nullptr;
    DrawLayer* layer = nullptr;  // the layer whose batch holds the sprite, or null
    // Kept by the TextureBatch that holds the sprite, so that it finds the sprite without a
    // search: the stamp given when the sprite last became visible there (stamps rise along the
    // drawing order) and the sprite's slot while it is hidden there.
    std::uint64_t batchStamp = 0;
    std::uint32_t batchSlot = 0;

    // Back to the defaults above (used when the sprite returns to the pool).
    void Reset();

    // Places the sprite so that (x, y) in virtual pixels is its top-left corner, or its centre
    // when centered.
    void SetPosition(float x, float y);
    // Sets the size in virtual pixels; a sprite that is not centered keeps its top-left corner.
    void SetSize(float w, float h);
    // Sets both scale factors; a sprite that is not centered keeps its top-left corner.
    void SetScale(float sx, float sy);
    // Changes the anchor while keeping the quad where the owner's stored number now means the
    // new anchor (the centre moves by half the scaled size). No change when equal.
    void SetCentered(bool value);
    // Source rectangle in texture pixels, origin at the image's top-left corner; a negative width
    // mirrors. Does nothing without a texture. Also finds the rectangle's covered parts: a
    // rectangle wider than 128 texels is cut into up to eight columns, and each keeps the box of
    // its texels with alpha, widened by half a texel on every side, within the column: a linear
    // sample reads only the texels whose centres lie less than a texel away from it, so a
    // sample more than half a texel outside the box reads none of the box's texels.
    void SetTextureRect(float x, float y, float w, float h);
    // The texture coordinates to draw with, in the order of textureCoordinates. Linear filtering
    // blends the texels around each sample, so a sample within half a texel of the rectangle's
    // edge takes in the texel beyond it: a neighbouring cell of a sprite sheet (the cells abut)
    // or, through wrapping, the far edge of the image. So the rectangle's edges are drawn half a
    // texel inside, except along an axis on which the sprite is drawn texel for pixel (unturned,
    // as many pixels across as the rectangle has texels, its edges on whole pixels): every pixel
    // there samples a texel's centre, and the picture stays exact. Needs a texture. Returns
    // whether both axes are drawn texel for pixel, where nearest filtering gives the same
    // pixels as linear.
    bool GetDrawnTextureCoordinates(float displayScale, float out[8]) const;
    // Whether every sample of the drawing reads texels of the sprite's own rectangle only, and
    // that rectangle lies inside the image: the rectangle was set for the texture (its
    // coordinates inset, or each sample on a texel's centre) and reaches past no edge.
    bool SamplesInsideImage() const { return coveredTexture == texture && coveredPartCount > 0; }
    // The quad's centre in virtual pixels, whatever the anchoring.
    Vector2 GetPosition() const;

private:
    // Fills coveredParts for the rectangle of texels [left, right) x [top, bottom).
    void FindCoveredParts(float left, float top, float right, float bottom);
};
