#pragma once

#include <cstdint>
#include <string>

#include "app/Types.h"

struct Sprite;
struct Texture;

// Base of everything drawn: owns one pooled Sprite of the GraphicsEngine and the position last
// given. Its virtual operations are the vocabulary with which the game moves, sizes, turns,
// tints, textures, shows and hides what it draws; derived classes (Entity, IUIElement) override
// some of them. Values are virtual pixels of the 1024x768 screen (origin top-left, y down),
// degrees for angles and 0-1 for colour components.
class DrawableObject {
public:
    // Takes a sprite from the engine, textures it with LoadTexture(textureName), places its
    // top-left corner at (x, y) and adds it to the layer. Visible, white, unrotated, scale 1;
    // the creator sets size and texture rectangle right after.
    DrawableObject(const std::u16string& textureName, std::uint32_t layer, float x, float y);
    DrawableObject(const DrawableObject&) = delete;
    DrawableObject& operator=(const DrawableObject&) = delete;

    // Returns the sprite to the engine (which takes it out of its layer).
    virtual ~DrawableObject();
    // Stores the position and places the sprite there.
    virtual void SetPosition(Vector2 position);
    virtual void SetPosition(float x, float y);
    // The position last given (not the sprite centre).
    virtual Vector2 GetPosition() const;
    // SetPosition(Vector2) with the position moved by d.
    virtual void Move(Vector2 d);
    virtual void Move(float dx, float dy);
    // Uniform scale; a sprite that is not centred keeps its top-left corner.
    virtual void SetScale(float s);
    // Size in virtual pixels before scale; a sprite that is not centred keeps its top-left corner.
    virtual void SetSize(Vector2 size);
    virtual void SetSize(float w, float h);
    // Width and height times their scale factors.
    virtual Vector2 GetSize() const;
    // Adds delta degrees; the angle stays in [0, 360).
    virtual void Rotate(float delta);
    // Sets the angle in degrees, wrapped into [0, 360).
    virtual void SetRotation(float angle);
    virtual float GetRotation() const;
    // Re-files the sprite under another texture in the same layer (layer 0 when it never had
    // one). A null texture leaves the sprite outside every layer, so it is not drawn. Visible
    // flag, size, colour and texture coordinates are kept.
    virtual void SetTexture(Texture* texture);
    virtual void SetTexture(const std::u16string& name);
    // Source rectangle in texture pixels (origin at the image's top-left; negative width
    // mirrors). The Rect form forwards to the four-float form.
    virtual void SetTextureRect(float x, float y, float w, float h);
    virtual void SetTextureRect(Rect rect);
    virtual void SetColor(Color color);
    virtual void SetColor(float r, float g, float b, float a);
    virtual Color GetColor() const;
    virtual void SetRed(float value);
    virtual void SetGreen(float value);
    virtual void SetBlue(float value);
    virtual void SetAlpha(float value);
    // Draws the sprite again, after the other visible sprites of its layer and texture.
    virtual void Show();
    // Stops drawing the sprite; the other visible sprites keep their order.
    virtual void Hide();
    virtual bool IsVisible() const;
    // Whether the position means the centre (true) or the top-left corner (false, the default).
    // The stored position keeps its number and takes the new meaning.
    virtual void SetCentered(bool centered);

    // The owned sprite; null for objects built without a picture.
    Sprite* GetSprite() const { return sprite; }

protected:
    // An object without a sprite at (0, 0); the derived class draws some other way.
    DrawableObject() = default;

    Sprite* sprite = nullptr;
    float x = 0.0f;
    float y = 0.0f;
};
