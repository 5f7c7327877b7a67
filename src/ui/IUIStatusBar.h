#pragma once

#include <cstdint>
#include <string>

#include "app/Types.h"
#include "ui/IUIElement.h"

// A horizontal bar filled from its left edge in proportion to value / maximum, optionally easing
// towards a new fill. The owner writes value, maximum and easingRate; Update draws the fill by
// cutting the texture rectangle, so the picture is not stretched. Drawn in layer 60.
class IUIStatusBar : public IUIElement {
public:
    static constexpr std::uint32_t kLayer = 60;

    // The bar texture at (x, y), top-left anchored, full size fullWidth x fullHeight showing the
    // texture rectangle (0, 0, fullWidth, fullHeight); value and maximum 0.
    IUIStatusBar(const std::u16string& textureName, float x, float y, float fullWidth,
                 float fullHeight);

    // Moves the bar's left edge (its base position) there.
    void SetPosition(Vector2 position) override;
    // The element's own form: not remembered as the base, so the next Update undoes it.
    using IUIElement::SetPosition;
    // Stores the rectangle of the full bar; the next Update applies it cut to the fill.
    using IUIElement::SetTextureRect;
    void SetTextureRect(float x, float y, float w, float h) override;
    // Draws the fill value / maximum (0 when the maximum is 0), eased when easingRate > 0 so
    // that it approaches the target without passing it. Returns true.
    bool Update(float dt) override;

    // The fill drawn at the last update.
    float GetShownFraction() const { return shownFraction; }

    float value = 0.0f;
    float maximum = 0.0f;
    // 0 jumps to the new fill; above 0 closes this fraction of the gap per second.
    float easingRate = 0.0f;

private:
    float shownFraction = 0.0f;
    Vector2 basePosition;
    Rect fullRect;
};
