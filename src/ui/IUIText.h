#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Types.h"
#include "ui/IUIElement.h"

struct Sprite;

// A wide string drawn in a bitmap font as one sprite per character, in lines separated by line
// feeds, optionally centred on its anchor. The glyph sprites are not UI elements: the text
// places, tints, shows and hides them, and hands surplus ones back to the engine's pool when the
// text gets shorter. Each character is drawn as the font cell of the low byte of its code.
class IUIText : public IUIElement {
public:
    // White, left-aligned text laid out at once at the anchor (absolute virtual pixels).
    IUIText(const std::u16string& fontName, const std::u16string& text, std::uint32_t layer,
            Vector2 anchor);
    // The same with a colour and optional centring of each line on the anchor's x.
    IUIText(const std::u16string& fontName, const std::u16string& text, std::uint32_t layer,
            Vector2 anchor, Color color, bool centred);
    // Releases every glyph sprite.
    ~IUIText() override;

    // Replaces the text and lays it out again.
    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return text; }
    // Tints every glyph, now and in later layouts.
    void SetTextColor(Color color);

    // Moves the anchor (and the local position) there and lays the text out again.
    void SetPosition(Vector2 position) override;
    void SetPosition(float x, float y) override;
    void Move(Vector2 d) override;
    void Move(float dx, float dy) override;
    // Width of the widest line and line height x line count, of the last layout.
    Vector2 GetSize() const override;
    // Shows or hides every glyph; glyphs made while hidden start hidden.
    void Show() override;
    void Hide() override;
    bool IsVisible() const override;
    // Turns centring on (whatever the argument) and lays the text out again.
    void SetCentered(bool centered) override;
    // The colour calls tint the glyphs like SetTextColor; a text has no picture of its own.
    void SetColor(Color color) override;
    void SetColor(float r, float g, float b, float a) override;
    Color GetColor() const override;
    void SetRed(float value) override;
    void SetGreen(float value) override;
    void SetBlue(float value) override;
    void SetAlpha(float value) override;
    // A text has no sprite to scale, size, turn or cut: these change nothing.
    void SetScale(float s) override;
    void SetSize(Vector2 size) override;
    void SetSize(float w, float h) override;
    void Rotate(float delta) override;
    void SetRotation(float angle) override;
    float GetRotation() const override;
    using IUIElement::SetTextureRect;
    void SetTextureRect(float x, float y, float w, float h) override;

    Vector2 GetAnchor() const { return anchor; }
    bool IsCentred() const { return centred; }
    // The glyph sprites of the last layout, in text order (line feeds have none).
    const std::vector<Sprite*>& GetGlyphs() const { return glyphs; }

private:
    // Measures the lines and places one glyph sprite per character (see the class comment).
    void Layout();

    std::uint32_t layer;
    Vector2 anchor;
    bool centred = false;
    bool visible = true;
    int width = 0;
    int height = 0;
    Color color;
    std::u16string fontName;
    std::u16string text;
    std::vector<Sprite*> glyphs;  // owned, borrowed from the engine's pool
};
