#pragma once

#include <cstdint>
#include <string>

#include "app/Types.h"
#include "engine/SoundId.h"
#include "ui/IUIElement.h"

class IUIText;

// The clickable control: an image that shows its pressed or hover texture rectangle while a press
// or the mouse lies over it, may carry a centred text label whose colour follows the hover state,
// plays the click sound and reports a click for exactly one update. It polls the input manager in
// Update; owners read Update's result or the flags afterwards, and set the pressed and hover
// rectangles and the disabled flag directly.
class IUIButton : public IUIElement {
public:
    // Sound id and volume of the click.
    static constexpr SoundId kClickSound = SoundId::Click;
    static constexpr float kClickVolume = 0.8f;

    // An element of that texture in that layer at local (x, y), showing the normal rectangle
    // (zero until the owner sets one).
    IUIButton(const std::u16string& textureName, std::uint32_t layer, float x, float y);
    // Deletes the label.
    ~IUIButton() override;

    // Place the button, then the label centred on it.
    void SetPosition(Vector2 position) override;
    void SetPosition(float x, float y) override;
    // Stores the rectangle as the normal rectangle, then shows it.
    using IUIElement::SetTextureRect;
    void SetTextureRect(float x, float y, float w, float h) override;
    // Also show or hide the label.
    void Show() override;
    void Hide() override;
    // One frame of input: press, release, hover. Returns true in the one update in which a press
    // that began (or moved) onto the button and stayed on it is released. A disabled or hidden
    // button shows its normal rectangle and never clicks.
    bool Update(float dt) override;

    // Replaces the label's text, or makes a black centred label in the layer above the button.
    // The label is a separate element under UIRoot, owned and placed by the button.
    void SetLabel(const std::u16string& text, const std::u16string& fontName);
    // Label colours under the mouse and otherwise (both white at first).
    void SetHoverColor(float r, float g, float b, float a);
    void SetNormalColor(float r, float g, float b, float a);

    IUIText* GetLabel() const { return label; }
    std::uint32_t GetLayer() const { return layer; }

    bool clicked = false;       // a click completed in the last update
    bool armed = false;         // a press lies on the button and has not been released or moved off
    bool pressed = false;       // a press lay over the button in the last update
    bool hovered = false;       // the mouse lay over the button in the last update
    std::int32_t pressId = -1;  // id of the touch pressing the button, -1 for none
    bool disabled = false;
    Rect normalRect;
    Rect pressedRect;
    Rect hoverRect;
    Color hoverColor;
    Color normalColor;

protected:
    // Shows a rectangle without making it the normal one.
    void ShowRect(const Rect& rect);
    // Puts the label centred on the button's absolute box.
    void PlaceLabel();

    std::uint32_t layer;
    IUIText* label = nullptr;  // owned, deleted through UIRoot
};
