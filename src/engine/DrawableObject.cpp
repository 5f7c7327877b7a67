/*
 * Passes changes of position, size, colour and texture on to one sprite borrowed from the engine's
 * pool for the object's lifetime. The position is also stored here, while angle, size and colour
 * are read back from the sprite. Texture and visibility changes go through the engine as well,
 * because they alter where the sprite sits in its layer's batches. SetTexture, Show, Hide and
 * IsVisible cope with a null sprite; the setters that write straight to it need one.
 */
#include "engine/DrawableObject.h"

#include <cmath>

#include "engine/GraphicsEngine.h"

namespace {

float WrapDegrees(float angle) {
    float wrapped = std::fmod(angle, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here, while 370 is already
    // 10.
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped;
}

}  // namespace

DrawableObject::DrawableObject(const std::u16string& textureName, std::uint32_t layer, float x,
                               float y)
    : x(x), y(y) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    sprite = engine.AcquireSprite();
    // The texture comes before the layer, since a layer files its sprites by texture.
    sprite->texture = engine.LoadTexture(textureName);
    sprite->SetPosition(x, y);
    engine.AddToLayer(sprite, layer);
}

DrawableObject::~DrawableObject() {
    GraphicsEngine::Get().ReleaseSprite(sprite);
}

void DrawableObject::SetPosition(Vector2 position) {
    x = position.x;
    y = position.y;
    sprite->SetPosition(x, y);
}

void DrawableObject::SetPosition(float newX, float newY) {
    // The qualified call skips a derived override of the Vector2 form, so a class that changes
    // positioning must override both forms.
    DrawableObject::SetPosition(Vector2{newX, newY});
}

Vector2 DrawableObject::GetPosition() const {
    return {x, y};
}

void DrawableObject::Move(Vector2 d) {
    // Dispatched virtually, unlike the float SetPosition, so a derived override also sees every
    // move.
    SetPosition(Vector2{x + d.x, y + d.y});
}

void DrawableObject::Move(float dx, float dy) {
    SetPosition(Vector2{x + dx, y + dy});
}

void DrawableObject::SetScale(float s) {
    sprite->SetScale(s, s);
}

void DrawableObject::SetSize(Vector2 size) {
    sprite->SetSize(size.x, size.y);
}

void DrawableObject::SetSize(float w, float h) {
    sprite->SetSize(w, h);
}

Vector2 DrawableObject::GetSize() const {
    // A 64 x 32 sprite at scale 0.5 reports 32 x 16, which is not the unscaled size that SetSize
    // takes.
    return {sprite->width * sprite->scaleX, sprite->height * sprite->scaleY};
}

void DrawableObject::Rotate(float delta) {
    sprite->angle = WrapDegrees(sprite->angle + delta);
}

void DrawableObject::SetRotation(float angle) {
    sprite->angle = WrapDegrees(angle);
}

float DrawableObject::GetRotation() const {
    return sprite->angle;
}

void DrawableObject::SetTexture(Texture* texture) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    std::uint32_t layerNumber = 0;
    if (sprite != nullptr && sprite->layer != nullptr) {
        // The number is read first because the layer may be deleted when its last batch goes.
        layerNumber = sprite->layer->number;
        // Taken out while it still carries the old texture, under which its batch is filed.
        engine.RemoveFromLayer(sprite);
    }
    if (sprite == nullptr) {
        sprite = engine.AcquireSprite();
    }
    sprite->texture = texture;
    if (texture != nullptr) {
        engine.AddToLayer(sprite, layerNumber);
    }
}

void DrawableObject::SetTexture(const std::u16string& name) {
    SetTexture(GraphicsEngine::Get().LoadTexture(name));
}

void DrawableObject::SetTextureRect(float rx, float ry, float w, float h) {
    sprite->SetTextureRect(rx, ry, w, h);
}

void DrawableObject::SetTextureRect(Rect rect) {
    SetTextureRect(rect.x, rect.y, rect.width, rect.height);
}

void DrawableObject::SetColor(Color color) {
    sprite->red = color.r;
    sprite->green = color.g;
    sprite->blue = color.b;
    sprite->alpha = color.a;
}

void DrawableObject::SetColor(float r, float g, float b, float a) {
    DrawableObject::SetColor(Color{r, g, b, a});
}

Color DrawableObject::GetColor() const {
    return {sprite->red, sprite->green, sprite->blue, sprite->alpha};
}

void DrawableObject::SetRed(float value) {
    sprite->red = value;
}

void DrawableObject::SetGreen(float value) {
    sprite->green = value;
}

void DrawableObject::SetBlue(float value) {
    sprite->blue = value;
}

void DrawableObject::SetAlpha(float value) {
    sprite->alpha = value;
}

void DrawableObject::Show() {
    // Showing a visible sprite does not bring it to the front; Hide followed by Show does.
    if (sprite == nullptr || sprite->visible) {
        return;
    }
    // Outside a layer only the flag changes; TextureBatch::Add reads it once the sprite is filed.
    if (sprite->layer != nullptr) {
        GraphicsEngine::Get().ShowSprite(sprite->layer, sprite);
    }
    sprite->visible = true;
}

void DrawableObject::Hide() {
    if (sprite == nullptr || !sprite->visible) {
        return;
    }
    if (sprite->layer != nullptr) {
        GraphicsEngine::Get().HideSprite(sprite->layer, sprite);
    }
    sprite->visible = false;
}

bool DrawableObject::IsVisible() const {
    return sprite != nullptr && sprite->visible;
}

void DrawableObject::SetCentered(bool centered) {
    sprite->SetCentered(centered);
}
