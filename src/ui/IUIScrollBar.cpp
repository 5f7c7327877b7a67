/*
 * Turns held arrows, presses on the track and drags of the handle into a value between 0 and 1,
 * and that into a handle position. Configure has to run first: it computes travel, the pixels the
 * handle can move, which Update divides by to get a value from pixels and PlaceHandle multiplies
 * by to get pixels from the value. Update ends by clamping the value and placing the handle, so
 * the next frame measures from where the handle really is.
 */
#include "ui/IUIScrollBar.h"

#include <algorithm>
#include <cmath>

#include "app/InputManager.h"
#include "ui/IUIListViewer.h"
#include "ui/UIRoot.h"

IUIScrollBar::IUIScrollBar(const std::u16string& textureName, float posX, float posY)
    : IUIButton(textureName, kLayer, posX, posY) {
    kind = kKindScrollBar;
}

IUIScrollBar::~IUIScrollBar() {
    for (int i = 1; i >= 0; --i) {
        if (parts[i] != nullptr) {
            UIRoot::Get().DeleteChild(parts[i]);
        }
    }
    // The list's back pointer is cleared because it would otherwise keep pointing at the deleted
    // bar.
    if (target != nullptr && target->GetKind() == kKindListViewer) {
        target->scrollBar = nullptr;
    }
    // A bar deleted while its handle is dragged must not be reached through the capture again.
    if (capturedElement == this) {
        capturedElement = nullptr;
    }
}

void IUIScrollBar::Configure(const std::u16string& textureName, int newOrientation, Rect cell,
                             Rect newTrack) {
    grabOffset = -1.0f;
    stepCooldown = 0.0f;
    value = 0.0f;
    track = newTrack;
    orientation = newOrientation;
    dragging = false;
    // The link is dropped, so the owner has to set target after Configure; it also makes the
    // PlaceHandle call below use the given track unchanged.
    target = nullptr;

    pressedRect = Rect{cell.x, cell.y + 5.0f * cell.height, cell.width, cell.height};
    hoverRect = pressedRect;

    // The handle's size must already be set. A track 200 high with arrow cells 16 high and a
    // handle 20 high leaves 200 - 32 - 20 = 148 pixels of travel.
    const Vector2 handle = GetSize();
    if (orientation == kVertical) {
        travel = static_cast<std::int32_t>(track.height - 2.0f * cell.height - handle.y);
    } else if (orientation == kHorizontal) {
        travel = static_cast<std::int32_t>(track.width - 2.0f * cell.width - handle.x);
    }

    const float rowY = orientation == kVertical ? cell.y + 2.0f * cell.height : cell.y;
    const Vector2 ends[2] = {{track.x, track.y},
                             orientation == kVertical
                                 ? Vector2{track.x, track.y + track.height - cell.height}
                                 : Vector2{track.x + track.width - cell.width, track.y}};
    for (int i = 0; i < 2; ++i) {
        if (parts[i] != nullptr) {
            UIRoot::Get().DeleteChild(parts[i]);
        }
        const float cellX = cell.x + static_cast<float>(i) * cell.width;
        IUIButton* arrow = new IUIButton(textureName, layer, ends[i].x, ends[i].y);
        arrow->SetTextureRect(cellX, rowY, cell.width, cell.height);
        arrow->pressedRect = Rect{cellX, rowY + cell.height, cell.width, cell.height};
        arrow->hoverRect = arrow->pressedRect;
        arrow->SetSize(cell.width, cell.height);
        parts[i] = arrow;
    }
    PlaceHandle();
}

void IUIScrollBar::Show() {
    // The button's own step is skipped on purpose: only the handle's sprite and the arrows are
    // shown, and a label set on the handle stays as its owner left it.
    IUIElement::Show();  // NOLINT(bugprone-parent-virtual-call)
    for (IUIButton* arrow : parts) {
        if (arrow != nullptr) {
            arrow->Show();
        }
    }
}

void IUIScrollBar::Hide() {
    IUIElement::Hide();  // NOLINT(bugprone-parent-virtual-call): as in Show
    for (IUIButton* arrow : parts) {
        if (arrow != nullptr) {
            arrow->Hide();
        }
    }
}

void IUIScrollBar::EndCapture() {
    dragging = false;
}

bool IUIScrollBar::Update(float dt) {
    IUIButton::Update(dt);
    // Stopping at exactly 0 is what lets the track branch below test stepCooldown == 0.0f.
    stepCooldown = std::max(0.0f, stepCooldown - dt);

    InputManager& input = InputManager::Get();
    const Vector2 mouse = input.GetMousePosition();
    // The offset from handle to pointer is retaken while armed is set, so the drag branch yields
    // no change in such a frame.
    if (armed) {
        capturedElement = this;
        dragging = true;
        grabOffset = Along(mouse) - Along(GetPosition());
    }

    for (IUIButton* arrow : parts) {
        if (arrow != nullptr) {
            arrow->Update(0.0f);
        }
    }

    // Without travel the handle cannot move, and the pixel-to-value rules would divide by zero.
    const float range = static_cast<float>(travel);
    // Arrows win over a drag, and a drag over a track press.
    if (parts[0] != nullptr && parts[0]->pressed) {
        value = std::max(0.0f, value - kArrowSpeed * dt);
    } else if (parts[1] != nullptr && parts[1]->pressed) {
        value = std::min(1.0f, value + kArrowSpeed * dt);
    } else if (dragging) {
        if (range > 0.0f) {
            // With the handle at 100, an offset of 5, the pointer at 120 and 150 pixels of travel,
            // the value grows by (120 - 105) / 150 = 0.1, which moves the handle 15 pixels, back
            // under the pointer.
            value += (Along(mouse) - (grabOffset + Along(GetPosition()))) / range;
        }
    } else if (stepCooldown == 0.0f && range > 0.0f) {
        for (const Touch& touch : input.GetTouches()) {
            const Vector2 p = touch.position;
            if (touch.phase == TouchPhase::Released || p.x < track.x ||
                p.x > track.x + track.width || p.y < track.y || p.y > track.y + track.height) {
                continue;
            }
            const float handleAt = Along(GetPosition());
            const float pressAt = Along(p);
            // The distance caps the step so that the handle does not overshoot the press: with 200
            // pixels of travel, a press 10 pixels away changes the value by 0.05, one 60 pixels
            // away by 0.15 instead of 0.3.
            const float step = std::min(kTrackStep, std::fabs(handleAt - pressAt) / range);
            value += handleAt >= pressAt ? -step : step;
            stepCooldown += kTrackRepeat;
        }
    }

    value = std::clamp(value, 0.0f, 1.0f);
    PlaceHandle();
    return true;
}

void IUIScrollBar::PlaceHandle() {
    if (target != nullptr && orientation == kVertical) {
        const Rect area = target->GetArea();
        track.x = area.x + area.width;
        track.y = area.y;
        track.height = area.height;
        if (parts[0] != nullptr && parts[1] != nullptr) {
            parts[0]->SetPosition(track.x, track.y);
            parts[1]->SetPosition(track.x, track.y + track.height - parts[0]->GetSize().y);
        }
    }

    const Vector2 arrow = parts[0] != nullptr ? parts[0]->GetSize() : Vector2{};
    // Halfway along a vertical track starting at 50, with a 16-pixel arrow and 148 pixels of
    // travel, the handle goes to 50 + 16 + 74 = 140.
    const float along = static_cast<float>(travel) * value;
    if (orientation == kVertical) {
        SetPosition(track.x, track.y + arrow.y + along);
    } else {
        SetPosition(track.x + arrow.x + along, track.y);
    }
}
