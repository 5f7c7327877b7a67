#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "app/Types.h"

struct Sprite;

// The sprites of one layer that share one texture. The first visibleCount entries are exactly
// the visible sprites, in drawing order; the rest are the hidden ones.
struct TextureBatch {
    std::uint32_t visibleCount = 0;
    std::vector<Sprite*> sprites;

    // Appends the sprite; a visible one goes right after the last visible sprite (drawn last).
    void Add(Sprite* sprite);
    // Takes the sprite out, keeping the order of the others. Returns whether sprites remain.
    bool Remove(Sprite* sprite);
    // Moves a hidden sprite to the end of the drawn part. False when it is not among the hidden.
    bool Show(Sprite* sprite);
    // Moves a visible sprite out of the drawn part; the other visible sprites keep their order.
    // False when it is not among the visible.
    bool Hide(Sprite* sprite);
};

// A numbered draw layer: blend factors, a colour multiplier, the shared view matrix and its
// batches, drawn in ascending GL texture name. Made by the engine when a sprite first needs the
// number, deleted when it holds no batch any more.
struct DrawLayer {
    explicit DrawLayer(std::uint32_t layerNumber, const float* view);

    std::uint32_t number;
    std::uint32_t blendSource;       // GL_SRC_ALPHA
    std::uint32_t blendDestination;  // GL_ONE_MINUS_SRC_ALPHA
    Color colorMultiplier;           // multiplied with every sprite's colour at draw time
    const float* viewMatrix;         // column-major 4x4, owned by the engine
    bool keepWhenEmpty = false;      // when set, the layer survives losing its last batch
    std::map<std::uint32_t, TextureBatch> batches;  // GL texture name -> batch
};
