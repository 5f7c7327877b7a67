#include "engine/DrawLayer.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/Sprite.h"

void TextureBatch::Add(Sprite* sprite) {
    sprites.push_back(sprite);
    if (sprite->visible) {
        std::swap(sprites[visibleCount], sprites.back());
        ++visibleCount;
    }
}

bool TextureBatch::Remove(Sprite* sprite) {
    const auto found = std::find(sprites.begin(), sprites.end(), sprite);
    if (found != sprites.end()) {
        if (static_cast<std::uint32_t>(found - sprites.begin()) < visibleCount) {
            --visibleCount;
        }
        sprites.erase(found);
    }
    return !sprites.empty();
}

bool TextureBatch::Show(Sprite* sprite) {
    const auto hidden = sprites.begin() + visibleCount;
    const auto found = std::find(hidden, sprites.end(), sprite);
    if (found == sprites.end()) {
        return false;
    }
    std::iter_swap(found, hidden);
    ++visibleCount;
    return true;
}

bool TextureBatch::Hide(Sprite* sprite) {
    const auto visibleEnd = sprites.begin() + visibleCount;
    const auto found = std::find(sprites.begin(), visibleEnd, sprite);
    if (found == visibleEnd) {
        return false;
    }
    // Successive neighbour swaps up to the last visible slot: the others keep their order.
    std::rotate(found, found + 1, visibleEnd);
    --visibleCount;
    return true;
}

DrawLayer::DrawLayer(std::uint32_t layerNumber, const float* view)
    : number(layerNumber),
      blendSource(GL_SRC_ALPHA),
      blendDestination(GL_ONE_MINUS_SRC_ALPHA),
      viewMatrix(view) {}
