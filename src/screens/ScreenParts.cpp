/*
 * Builds the screens' image buttons and moves elements in eased steps. The movers are plain
 * arithmetic on one coordinate: the caller passes in the current position and writes the result
 * back, so the element itself holds the animation's state.
 */
#include "screens/ScreenParts.h"

#include <algorithm>
#include <cmath>

#include "screens/ScreenConstants.h"
#include "ui/IUIButton.h"
#include "ui/UIRoot.h"

IUIButton* MakeMenuButton(float x, float y, int row, std::uint32_t layer) {
    const float top = 64.0f * static_cast<float>(row);
    auto* button = new IUIButton(kMenuButtonsTexture, layer, x, y);
    button->SetTextureRect(0.0f, top, 192.0f, 64.0f);
    button->pressedRect = Rect{192.0f, top, 192.0f, 64.0f};
    button->hoverRect = button->pressedRect;
    button->SetSize(192.0f, 64.0f);
    return button;
}

void DeleteElement(IUIElement* element) {
    if (element != nullptr) {
        UIRoot::Get().DeleteChild(element);
    }
}

float Approach(float value, float target, float s, float rate) {
    float next = value + rate * s * (target - value);
    next = target > value ? std::min(next, target) : std::max(next, target);
    // The gap shrinks by a share per step and would take long to close; the snap gives callers an
    // exact value to compare with.
    if (std::fabs(target - next) < 1.0f) {
        next = target;
    }
    return next;
}

float RecedeTo(float value, float reference, float limit, float s, float rate) {
    float next = Recede(value, reference, s, rate);
    next = limit > value ? std::min(next, limit) : std::max(next, limit);
    if (std::fabs(limit - next) < 1.0f) {
        next = limit;
    }
    return next;
}

float Recede(float value, float reference, float s, float rate) {
    // With value equal to reference nothing moves, so callers keep a small gap: 648 against 638 at
    // s 0.05 goes to 650.
    return value + rate * s * (value - reference);
}
