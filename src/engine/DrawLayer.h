#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "app/Types.h"

struct Sprite;

// The sprites of one layer that share one texture. The first visibleCount entries are exactly
// the visible sprites, in drawing order; the rest are the hidden ones, in no particular order.
//
// Every operation is cheap even with a thousand sprites in one batch: a hidden sprite knows its
// slot (Sprite::batchSlot), and a visible one is found by binary search on the stamp it got when
// it became visible (Sprite::batchStamp), which rises along the drawing order. Only taking a
// sprite out of the drawn part still shifts the pointers behind it, by one block move, to keep
// the drawing order of the others.
struct TextureBatch {
    std::uint32_t visibleCount = 0;
    std::vector<Sprite*> sprites;

    // Appends the sprite; a visible one goes right after the last visible sprite (drawn last).
    void Add(Sprite* sprite);
    // Takes the sprite out, keeping the drawing order of the others. Returns whether sprites
    // remain.
    bool Remove(Sprite* sprite);
    // Moves a hidden sprite to the end of the drawn part. False when it is not among the hidden.
    bool Show(Sprite* sprite);
    // Moves a visible sprite out of the drawn part; the other visible sprites keep their order.
    // False when it is not among the visible.
    bool Hide(Sprite* sprite);

private:
    // The sprite's index among the first visibleCount entries, or visibleCount when it is not
    // one of them.
    std::uint32_t FindVisible(const Sprite* sprite) const;
    // Whether the sprite sits in this batch's hidden part, at its recorded slot.
    bool IsHiddenHere(const Sprite* sprite) const;
    // Drops the drawn entry at index `at` by shifting the later drawn entries down one place;
    // the last drawn slot is then free for the caller to fill.
    void CloseDrawnGap(std::uint32_t at);

    // Stamp for the next sprite that becomes visible here.
    std::uint64_t nextStamp = 1;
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
