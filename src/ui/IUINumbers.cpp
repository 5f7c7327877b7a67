/*
 * Draws a number with a fixed set of sprites taken straight from the engine instead of through
 * child elements. ShowDigits picks strip cells and visibility from the value; Update calls it and
 * then places the digits from the count it returns. Position changes are therefore stored and wait
 * for Update, while Show, Hide and SetColor act on the sprites at once.
 */
#include "ui/IUINumbers.h"

#include "engine/GraphicsEngine.h"
#include "engine/Sprite.h"
#include "ui/UISprites.h"

IUINumbers::IUINumbers(const std::u16string& stripTexture, float posX, float posY, float digitWidth,
                       float digitHeight)
    : digitWidth(digitWidth), digitHeight(digitHeight) {
    kind = kKindNumbers;
    x = posX;
    y = posY;
    for (int i = 0; i < kDigitCount; ++i) {
        Sprite* digit = AcquireLayerSprite(stripTexture, kLayer, digitWidth, digitHeight, true);
        digit->SetTextureRect(0.0f, 0.0f, digitWidth, digitHeight);
        // A row, ones digit rightmost, until the first update places them for the value.
        digit->SetPosition(posX + 0.9f * digitWidth * static_cast<float>(kDigitCount - 1 - i),
                           posY);
        digits[i] = digit;
    }
}

IUINumbers::~IUINumbers() {
    // These sprites are not in the element tree, so the base destructor would not release them.
    GraphicsEngine& engine = GraphicsEngine::Get();
    for (Sprite* digit : digits) {
        engine.ReleaseSprite(digit);
    }
}

void IUINumbers::SetPosition(Vector2 position) {
    x = position.x;
    y = position.y;
}

void IUINumbers::SetPosition(float newX, float newY) {
    SetPosition(Vector2{newX, newY});
}

int IUINumbers::ShowDigits() {
    std::int32_t v = value > 0 ? value : 0;
    int shown = 0;
    for (int i = 0; i < kDigitCount; ++i) {
        Sprite* digit = digits[i];
        // Index 0 is exempt so that a value of 0 still shows one digit. For 407 the middle zero
        // stays because v is still 4 after it; the fourth digit meets v == 0 and is hidden, and
        // the count is 3. Values above seven digits lose their leading ones: 12345678 shows
        // 2345678.
        if (v == 0 && hideLeadingZeros && i > 0) {
            SetSpriteVisible(digit, false);
            continue;
        }
        digit->SetTextureRect(static_cast<float>(v % 10) * digitWidth, 0.0f, digitWidth,
                              digitHeight);
        // A hidden counter still counts its digits, so Update can place them ready for the next
        // Show.
        SetSpriteVisible(digit, visible);
        ++shown;
        v /= 10;
    }
    return shown;
}

void IUINumbers::Show() {
    // Set before ShowDigits, which reads the flag for each sprite.
    visible = true;
    ShowDigits();
}

void IUINumbers::Hide() {
    visible = false;
    for (Sprite* digit : digits) {
        SetSpriteVisible(digit, false);
    }
}

bool IUINumbers::IsVisible() const {
    return visible;
}

void IUINumbers::SetColor(Color newColor) {
    color = newColor;
    for (Sprite* digit : digits) {
        TintSprite(digit, color);
    }
}

void IUINumbers::SetColor(float r, float g, float b, float a) {
    SetColor(Color{r, g, b, a});
}

Color IUINumbers::GetColor() const {
    return color;
}

bool IUINumbers::Update(float /*dt*/) {
    const int shown = ShowDigits();

    anchor = GetPosition();
    if (anchor.x == 0.0f && anchor.y == 0.0f) {
        anchor = digits[0]->GetPosition();
    }

    // The leading shown digit starts 0.9 digit widths left of the anchor; the others follow
    // 0.9 digit widths apart, so neighbouring digits overlap by a tenth.
    const int n = kDigitCount;
    for (int i = 0; i < n; ++i) {
        // This reduces to shown - 2 - i. With three digits shown, indexes 2, 1 and 0 get columns
        // -1, 0 and 1; digits hidden as leading zeros land further left.
        const int column = (n - i - 1) - (n - shown + 1);
        digits[i]->SetPosition(anchor.x + 0.9f * digitWidth * static_cast<float>(column), anchor.y);
    }
    return true;
}
