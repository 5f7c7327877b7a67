#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/Types.h"
#include "ui/IUIElement.h"

struct Sprite;

// A counter of up to seven digit sprites cut from a horizontal strip of ten digit images
// (digit d at d x digit width). The owner writes `value`; the next Update shows it, the ones digit
// rightmost, digits 0.9 digit widths apart. Drawn in layer 50.
class IUINumbers : public IUIElement {
public:
    static constexpr int kDigitCount = 7;
    static constexpr std::uint32_t kLayer = 50;

    // Seven digits of the strip texture at local position (x, y), each showing the strip's first
    // cell; value 0, leading zeros hidden.
    IUINumbers(const std::u16string& stripTexture, float x, float y, float digitWidth,
               float digitHeight);
    // Releases the seven digit sprites.
    ~IUINumbers() override;

    // Store the local position only; the digits follow at the next Update.
    void SetPosition(Vector2 position) override;
    void SetPosition(float x, float y) override;
    // Shows the digits the value needs (as Update does) and lets later updates draw them.
    void Show() override;
    // Hides all seven digits until the next Show.
    void Hide() override;
    bool IsVisible() const override;
    // Tints all seven digits.
    void SetColor(Color color) override;
    void SetColor(float r, float g, float b, float a) override;
    Color GetColor() const override;
    // Picks the digit cells for the value and places the shown digits. Returns true.
    bool Update(float dt) override;

    const std::array<Sprite*, kDigitCount>& GetDigits() const { return digits; }
    // The anchor of the last update: the absolute position, or the first digit's centre when
    // that position is exactly (0, 0).
    Vector2 GetAnchor() const { return anchor; }

    // The number shown; negative values show as 0 (the strip has no minus sign).
    std::int32_t value = 0;
    // Whether digits left of the leading one are hidden (true) or drawn as zeros.
    bool hideLeadingZeros = true;

private:
    // Sets each digit's cell and visibility from the value; returns how many are shown.
    int ShowDigits();

    std::array<Sprite*, kDigitCount> digits{};  // index 0 is the ones digit; owned
    Vector2 anchor;
    float digitWidth;
    float digitHeight;
    bool visible = true;
    Color color;
};
