/*
 * Keeps each batch split into a drawn part and a hidden part, so drawing can stop at visibleCount.
 * Add, Show and Hide move sprites across that border, and Remove closes the hole on whichever side
 * it opens. Stamps locate drawn sprites and slots locate hidden ones; each is meaningful only
 * while the sprite is on that side. The batch does not change Sprite::visible; that is left to the
 * caller.
 */
#include "engine/DrawLayer.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/Sprite.h"

void TextureBatch::Add(Sprite* sprite) {
    const auto last = static_cast<std::uint32_t>(sprites.size());
    sprites.push_back(sprite);
    if (!sprite->visible) {
        sprite->batchSlot = last;
        return;
    }
    // The first hidden sprite (if any) makes room at the end of the drawn part.
    if (last != visibleCount) {
        Sprite* firstHidden = sprites[visibleCount];
        sprites[last] = firstHidden;
        firstHidden->batchSlot = last;
        sprites[visibleCount] = sprite;
    }
    sprite->batchStamp = nextStamp++;
    ++visibleCount;
}

bool TextureBatch::Remove(Sprite* sprite) {
    // A drawn sprite may carry an old slot, but the entry there is then another sprite, so the
    // test fails as it should.
    if (IsHiddenHere(sprite)) {
        // The hidden part has no order: the last entry fills the hole.
        Sprite* last = sprites.back();
        sprites[sprite->batchSlot] = last;
        last->batchSlot = sprite->batchSlot;
        sprites.pop_back();
        return !sprites.empty();
    }
    const std::uint32_t at = FindVisible(sprite);
    if (at == visibleCount) {
        return !sprites.empty();
    }
    // Removing B from A B C | h1 h2 gives A C, a free slot and h1 h2; h2 then fills the slot,
    // leaving A C | h2 h1.
    CloseDrawnGap(at);
    // The freed slot just after the drawn part takes the last hidden sprite, if there is one.
    if (sprites.size() - 1 != visibleCount) {
        Sprite* last = sprites.back();
        sprites[visibleCount] = last;
        last->batchSlot = visibleCount;
    }
    sprites.pop_back();
    return !sprites.empty();
}

bool TextureBatch::Show(Sprite* sprite) {
    if (!IsHiddenHere(sprite)) {
        return false;
    }
    // Swapped with the first hidden sprite: it becomes the last drawn one.
    Sprite* firstHidden = sprites[visibleCount];
    sprites[sprite->batchSlot] = firstHidden;
    firstHidden->batchSlot = sprite->batchSlot;
    sprites[visibleCount] = sprite;
    // A fresh stamp, higher than those already given, keeps the drawn part sorted for the binary
    // search.
    sprite->batchStamp = nextStamp++;
    ++visibleCount;
    return true;
}

bool TextureBatch::Hide(Sprite* sprite) {
    const std::uint32_t at = FindVisible(sprite);
    if (at == visibleCount) {
        return false;
    }
    CloseDrawnGap(at);
    // Closing the gap has lowered visibleCount, so this index is the freed slot, now the first of
    // the hidden part. The other hidden sprites keep their slots.
    sprites[visibleCount] = sprite;
    sprite->batchSlot = visibleCount;
    return true;
}

std::uint32_t TextureBatch::FindVisible(const Sprite* sprite) const {
    const auto begin = sprites.begin();
    const auto end = begin + visibleCount;
    const auto found = std::lower_bound(
        begin, end, sprite->batchStamp,
        [](const Sprite* entry, std::uint64_t stamp) { return entry->batchStamp < stamp; });
    // The search only finds where the stamp would belong; a hidden sprite still has its old stamp,
    // so the pointer must match too.
    if (found == end || *found != sprite) {
        return visibleCount;
    }
    return static_cast<std::uint32_t>(found - begin);
}

bool TextureBatch::IsHiddenHere(const Sprite* sprite) const {
    const std::uint32_t slot = sprite->batchSlot;
    return slot >= visibleCount && slot < sprites.size() && sprites[slot] == sprite;
}

void TextureBatch::CloseDrawnGap(std::uint32_t at) {
    const auto begin = sprites.begin();
    std::copy(begin + at + 1, begin + visibleCount, begin + at);
    --visibleCount;
}

// The view pointer is kept, not copied, so the matrix must outlive the layer.
DrawLayer::DrawLayer(std::uint32_t layerNumber, const float* view)
    : number(layerNumber),
      blendSource(GL_SRC_ALPHA),
      blendDestination(GL_ONE_MINUS_SRC_ALPHA),
      viewMatrix(view) {}
