#include "ui/UISprites.h"

#include <cmath>

#include "engine/DrawableObject.h"
#include "engine/GraphicsEngine.h"
#include "engine/Sprite.h"

Sprite* AcquireLayerSprite(const std::u16string& textureName, std::uint32_t layer, float w, float h,
                           bool visible) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    Sprite* sprite = engine.AcquireSprite();
    sprite->texture = engine.LoadTexture(textureName);
    sprite->SetSize(w, h);
    // Set before filing, so that a hidden sprite lands in the hidden part of its batch.
    sprite->visible = visible;
    engine.AddToLayer(sprite, layer);
    return sprite;
}

void SetSpriteVisible(Sprite* sprite, bool visible) {
    if (sprite->visible == visible) {
        return;
    }
    GraphicsEngine& engine = GraphicsEngine::Get();
    if (visible) {
        engine.ShowSprite(sprite->layer, sprite);
    } else {
        engine.HideSprite(sprite->layer, sprite);
    }
    // A sprite without a batch keeps the flag only, as a drawable's Show and Hide do.
    sprite->visible = visible;
}

void TintSprite(Sprite* sprite, Color color) {
    sprite->red = color.r;
    sprite->green = color.g;
    sprite->blue = color.b;
    sprite->alpha = color.a;
}

bool HitTest(const DrawableObject& element, Vector2 point) {
    const Sprite* sprite = element.GetSprite();
    if (sprite == nullptr) {
        return false;
    }
    const Vector2 centre = sprite->GetPosition();
    const Vector2 size = element.GetSize();
    return std::fabs(point.x - centre.x) < size.x * 0.5f &&
           std::fabs(point.y - centre.y) < size.y * 0.5f;
}
