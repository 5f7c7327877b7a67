/*
 * Turns touches and the mouse position into pressed, clicked and hovered states and shows the
 * matching part of the texture. Update carries a press from frame to frame in armed: a touch on
 * the button sets it, and its release there produces a click that lasts until the next Update. The
 * optional label is a separate text element, so moving, showing, hiding and deleting the button
 * must each be passed on to it.
 */
#include "ui/IUIButton.h"

#include "app/InputManager.h"
#include "engine/SoundManager.h"
#include "ui/IUIText.h"
#include "ui/UIRoot.h"
#include "ui/UISprites.h"

// The layer is kept because SetLabel later puts the text one layer above the button.
IUIButton::IUIButton(const std::u16string& textureName, std::uint32_t layer, float posX, float posY)
    : IUIElement(textureName, layer, posX, posY), layer(layer) {
    kind = kKindButton;
    ShowRect(normalRect);
}

IUIButton::~IUIButton() {
    if (label != nullptr) {
        UIRoot::Get().DeleteChild(label);
    }
}

void IUIButton::PlaceLabel() {
    if (label == nullptr) {
        return;
    }
    const Vector2 absolute = GetPosition();
    const Vector2 size = GetSize();
    label->SetPosition(Vector2{absolute.x + size.x * 0.5f, absolute.y + size.y * 0.5f});
}

void IUIButton::SetPosition(Vector2 position) {
    IUIElement::SetPosition(position);
    PlaceLabel();
}

void IUIButton::SetPosition(float newX, float newY) {
    SetPosition(Vector2{newX, newY});
}

// Goes past normalRect on purpose: Update can show the pressed or hover part and still find the
// normal one again.
void IUIButton::ShowRect(const Rect& rect) {
    IUIElement::SetTextureRect(rect.x, rect.y, rect.width, rect.height);
}

// Stored as well as shown, since Update would otherwise bring back the old rectangle in the next
// frame.
void IUIButton::SetTextureRect(float rx, float ry, float w, float h) {
    normalRect = Rect{rx, ry, w, h};
    ShowRect(normalRect);
}

void IUIButton::Show() {
    IUIElement::Show();
    if (label != nullptr) {
        label->Show();
    }
}

void IUIButton::Hide() {
    IUIElement::Hide();
    if (label != nullptr) {
        label->Hide();
    }
}

// The font counts on the first call; later calls just replace the text of the existing label.
void IUIButton::SetLabel(const std::u16string& text, const std::u16string& fontName) {
    if (label != nullptr) {
        label->SetText(text);
        return;
    }
    const Vector2 local = GetLocalPosition();
    const Vector2 size = GetSize();
    label = new IUIText(fontName, text, layer + 1,
                        Vector2{local.x + size.x * 0.5f, local.y + size.y * 0.5f},
                        Color{0.0f, 0.0f, 0.0f, 1.0f}, true);
    // A label made while the button is hidden would otherwise appear on its own.
    if (!IsVisible()) {
        label->Hide();
    }
}

void IUIButton::SetHoverColor(float r, float g, float b, float a) {
    hoverColor = Color{r, g, b, a};
}

void IUIButton::SetNormalColor(float r, float g, float b, float a) {
    normalColor = Color{r, g, b, a};
}

bool IUIButton::Update(float dt) {
    IUIElement::Update(dt);
    pressed = false;
    clicked = false;

    // A press that armed the button before it was disabled or hidden must not complete as a
    // click once the button is usable again.
    if (disabled || !IsVisible()) {
        armed = false;
        ShowRect(normalRect);
        return false;
    }

    InputManager& input = InputManager::Get();
    for (const Touch& touch : input.GetTouches()) {
        if (touch.phase == TouchPhase::Released) {
            continue;
        }
        if (HitTest(*this, touch.position)) {
            pressId = touch.id;
            pressed = true;
        } else {
            // A touch held outside the button disarms it, so dragging off before letting go gives
            // no click.
            armed = false;
        }
    }
    if (!pressed) {
        pressId = -1;
    }
    ShowRect(pressed ? pressedRect : normalRect);
    if (pressed) {
        // Set after the loop, so a second finger elsewhere does not disarm a button that is still
        // held.
        armed = true;
    }

    // Armed but no longer pressed: the press that was last seen on the button has been released.
    if (armed && !pressed) {
        pressId = -1;
        armed = false;
        clicked = true;
        SoundManager::Get().Play(kClickSound, false, kClickVolume);
    }

    // Comes after the pressed or normal part was chosen, so hoverRect replaces either while the
    // mouse is over the button.
    if (HitTest(*this, input.GetMousePosition())) {
        ShowRect(hoverRect);
        if (label != nullptr) {
            label->SetTextColor(hoverColor);
        }
        hovered = true;
    } else {
        if (label != nullptr) {
            label->SetTextColor(normalColor);
        }
        hovered = false;
    }
    return clicked;
}
