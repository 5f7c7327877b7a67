/*
 * Folds mouse messages into state that the game polls. HandleMessage updates the mouse position,
 * the right button and a touch list that holds at most one entry; EndFrame then ages or removes
 * that touch, so it must run after the frame has looked at it.
 */
#include "app/InputManager.h"

#include <cmath>

#include "app/WindowMessage.h"

InputManager& InputManager::Get() {
    static InputManager instance;
    return instance;
}

void InputManager::HandleMessage(std::uint32_t code, std::uint64_t /*first*/,
                                 std::uint64_t second) {
    // The second argument packs x in its low 16 bits and y in the next 16: 0x00640032 is x 50, y
    // 100.
    const float clientX = static_cast<float>(second & 0xFFFFu);
    const float clientY = static_cast<float>((second >> 16) & 0xFFFFu);
    const Vector2 position{clientX / displayScale, clientY / displayScale};

    switch (code) {
        case kMsgMouseMove: {
            if (!touches.empty()) {
                Touch& touch = touches.front();
                const float dx = touch.position.x - touch.previousPosition.x;
                const float dy = touch.position.y - touch.previousPosition.y;
                const float distance = std::sqrt(dx * dx + dy * dy);
                // This compares the two stored positions, before the new one is taken in. After a
                // press at x 10, a move to 15 measures 0; the next move measures 5 and starts the
                // drag. From then on every move advances previousPosition, however short.
                if (distance > 2.0f || touch.phase == TouchPhase::Moved) {
                    touch.previousPosition = touch.position;
                    if (!touch.isNew) {
                        touch.phase = TouchPhase::Moved;
                    }
                }
                touch.position = position;
            }
            mouseX = clientX;
            mouseY = clientY;
            break;
        }
        case kMsgLeftButtonDown:
            if (touches.empty()) {
                ++touchCounter;
                Touch touch;
                touch.position = position;
                touch.previousPosition = position;
                touch.id = touchCounter;
                touches.push_back(touch);
            }
            break;
        case kMsgLeftButtonUp:
            if (!touches.empty()) {
                // The touch stays listed so that the current frame can still see the release.
                touches.front().phase = TouchPhase::Released;
                touches.front().ended = true;
            }
            break;
        case kMsgRightButtonDown:
            rightButtonHeld = true;
            break;
        case kMsgRightButtonUp:
            rightButtonHeld = false;
            break;
        default:
            break;
    }
}

void InputManager::EndFrame() {
    if (!touches.empty()) {
        touches.front().isNew = false;
    }
    // A pointer obtained from FindTouch is dangling once its touch is removed here.
    touches.remove_if([](const Touch& touch) { return touch.ended; });
}

Vector2 InputManager::GetMousePosition() const {
    return Vector2{mouseX / displayScale, mouseY / displayScale};
}

Touch* InputManager::FindTouch(std::int32_t id) {
    for (Touch& touch : touches) {
        if (touch.id == id) {
            return &touch;
        }
    }
    return nullptr;
}

void InputManager::ResetForTesting() {
    touches.clear();
    rightButtonHeld = false;
    mouseX = 0.0f;
    mouseY = 0.0f;
}
