/*
 * Draws a string by giving each character other than a line feed its own sprite. Layout is the one
 * method that measures the text and positions, adds or drops glyphs, and the constructor, SetText,
 * SetPosition and SetCentered all go through it. Colour changes skip the layout and only retint,
 * while Show and Hide switch the sprites and record the state for glyphs acquired later.
 */
#include "ui/IUIText.h"

#include <algorithm>

#include "engine/Font.h"
#include "engine/FontManager.h"
#include "engine/GraphicsEngine.h"
#include "engine/Sprite.h"
#include "ui/UISprites.h"

IUIText::IUIText(const std::u16string& fontName, const std::u16string& text, std::uint32_t layer,
                 Vector2 anchor)
    : IUIText(fontName, text, layer, anchor, Color{}, false) {}

IUIText::IUIText(const std::u16string& fontName, const std::u16string& text, std::uint32_t layer,
                 Vector2 anchor, Color color, bool centred)
    : layer(layer), anchor(anchor), centred(centred), fontName(fontName), text(text) {
    kind = kKindText;
    x = anchor.x;
    y = anchor.y;
    // Layout still tints with the member's default colour, so SetTextColor has to follow to store
    // the given one and retint the glyphs.
    Layout();
    SetTextColor(color);
}

IUIText::~IUIText() {
    GraphicsEngine& engine = GraphicsEngine::Get();
    for (Sprite* glyph : glyphs) {
        engine.ReleaseSprite(glyph);
    }
}

void IUIText::SetText(const std::u16string& newText) {
    text = newText;
    Layout();
}

void IUIText::SetTextColor(Color newColor) {
    color = newColor;
    for (Sprite* glyph : glyphs) {
        TintSprite(glyph, color);
    }
}

void IUIText::Layout() {
    const Font& font = FontManager::Get().GetFont(fontName);
    const int cell = font.cellSize;
    const int lineHeight = font.lineHeight;

    // Widths of every line, the last one included.
    std::vector<int> lineWidths(1, 0);
    // Each character takes its width plus one pixel, the last one too: widths 7 and 8 give a line
    // of 17. Empty text still counts as one line, and a trailing line feed adds an empty one.
    for (char16_t ch : text) {
        if (ch == u'\n') {
            lineWidths.push_back(0);
        } else {
            lineWidths.back() += font.GetWidth(ch) + 1;
        }
    }
    width = *std::max_element(lineWidths.begin(), lineWidths.end());
    height = lineHeight * static_cast<int>(lineWidths.size());

    // Whole pixels, so that glyphs are not filtered across texel edges; the glyph is vertically
    // centred in its cell, hence the half-cell lift.
    const int left = static_cast<int>(anchor.x + 0.5f);
    std::size_t line = 0;
    int penX = centred ? left - lineWidths[0] / 2 : left;
    int penY = static_cast<int>(anchor.y + 0.5f) - cell / 2;

    const float size = static_cast<float>(cell);
    const std::u16string texture = fontName + u".png";
    std::size_t used = 0;
    for (char16_t ch : text) {
        if (ch == u'\n') {
            ++line;
            penX = centred ? left - lineWidths[line] / 2 : left;
            penY += lineHeight;
            continue;
        }
        // Sprites from the last layout are reused in order, which works because the font name, and
        // so the texture, stays fixed after construction; a new one is acquired only when they run
        // out.
        if (used == glyphs.size()) {
            glyphs.push_back(AcquireLayerSprite(texture, layer, size, size, visible));
        }
        Sprite* glyph = glyphs[used];
        glyph->SetSize(size, size);
        glyph->SetPosition(static_cast<float>(penX), static_cast<float>(penY));
        const Rect cellRect = font.GetGlyphRect(ch);
        glyph->SetTextureRect(cellRect.x, cellRect.y, cellRect.width, cellRect.height);
        TintSprite(glyph, color);
        penX += font.GetWidth(ch) + 1;
        ++used;
    }

    GraphicsEngine& engine = GraphicsEngine::Get();
    // Shorter text leaves sprites at the end that would still show old characters, so they go back
    // to the engine.
    while (glyphs.size() > used) {
        engine.ReleaseSprite(glyphs.back());
        glyphs.pop_back();
    }
}

void IUIText::SetPosition(Vector2 position) {
    x = position.x;
    y = position.y;
    anchor = position;
    Layout();
}

void IUIText::SetPosition(float newX, float newY) {
    SetPosition(Vector2{newX, newY});
}

void IUIText::Move(Vector2 d) {
    // Adds to the unrounded x and y, not to the drawn pixels, so that small moves add up instead
    // of being lost to rounding.
    SetPosition(Vector2{x + d.x, y + d.y});
}

void IUIText::Move(float dx, float dy) {
    SetPosition(Vector2{x + dx, y + dy});
}

Vector2 IUIText::GetSize() const {
    return {static_cast<float>(width), static_cast<float>(height)};
}

void IUIText::Show() {
    visible = true;
    for (Sprite* glyph : glyphs) {
        SetSpriteVisible(glyph, true);
    }
    IUIElement::Show();
}

void IUIText::Hide() {
    visible = false;
    for (Sprite* glyph : glyphs) {
        SetSpriteVisible(glyph, false);
    }
    IUIElement::Hide();
}

bool IUIText::IsVisible() const {
    return visible;
}

void IUIText::SetCentered(bool /*centered*/) {
    centred = true;
    Layout();
}

void IUIText::SetColor(Color newColor) {
    SetTextColor(newColor);
}

void IUIText::SetColor(float r, float g, float b, float a) {
    SetTextColor(Color{r, g, b, a});
}

Color IUIText::GetColor() const {
    return color;
}

void IUIText::SetRed(float value) {
    // Works on a copy and goes through SetTextColor, so the other three channels stay as they are
    // and every glyph is retinted.
    Color changed = color;
    changed.r = value;
    SetTextColor(changed);
}

void IUIText::SetGreen(float value) {
    Color changed = color;
    changed.g = value;
    SetTextColor(changed);
}

void IUIText::SetBlue(float value) {
    Color changed = color;
    changed.b = value;
    SetTextColor(changed);
}

void IUIText::SetAlpha(float value) {
    Color changed = color;
    changed.a = value;
    SetTextColor(changed);
}

void IUIText::SetScale(float /*s*/) {}

void IUIText::SetSize(Vector2 /*size*/) {}

void IUIText::SetSize(float /*w*/, float /*h*/) {}

void IUIText::Rotate(float /*delta*/) {}

void IUIText::SetRotation(float /*angle*/) {}

float IUIText::GetRotation() const {
    return 0.0f;
}

void IUIText::SetTextureRect(float /*x*/, float /*y*/, float /*w*/, float /*h*/) {}
