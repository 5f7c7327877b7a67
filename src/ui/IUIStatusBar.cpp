/*
 * Eases a shown fraction towards value / maximum and draws the bar cut to it, keeping the base
 * position and the full rectangle aside so that each Update starts from uncut figures.
 */
#include "ui/IUIStatusBar.h"

#include "engine/Sprite.h"

IUIStatusBar::IUIStatusBar(const std::u16string& textureName, float posX, float posY,
                           float fullWidth, float fullHeight)
    : IUIElement(textureName, kLayer, posX, posY),
      basePosition{posX, posY},
      fullRect{0.0f, 0.0f, fullWidth, fullHeight} {
    kind = kKindStatusBar;
    SetSize(fullWidth, fullHeight);
    IUIElement::SetTextureRect(fullRect.x, fullRect.y, fullRect.width, fullRect.height);
    SetCentered(false);
}

void IUIStatusBar::SetPosition(Vector2 position) {
    basePosition = position;
    IUIElement::SetPosition(position);
}

void IUIStatusBar::SetTextureRect(float rx, float ry, float w, float h) {
    fullRect = Rect{rx, ry, w, h};
}

bool IUIStatusBar::Update(float dt) {
    const float target = maximum == 0.0f ? 0.0f : value / maximum;
    float fill = target;
    if (easingRate > 0.0f) {
        // From 0 towards 1 with a rate of 2 and dt 0.1, the fill becomes 0.2. A long frame, where
        // dt times the rate exceeds 1, would overshoot; passed detects that in either direction
        // and the target itself is taken.
        const float next = shownFraction + dt * (target - shownFraction) * easingRate;
        const bool passed =
            (target > shownFraction && next > target) || (target < shownFraction && next < target);
        fill = passed ? target : next;
    }

    x = basePosition.x;
    y = basePosition.y;
    sprite->SetScale(fill, 1.0f);
    IUIElement::SetTextureRect(fullRect.x, fullRect.y, fullRect.width * fill, fullRect.height);
    shownFraction = fill;

    IUIElement::Update(dt);
    return true;
}
