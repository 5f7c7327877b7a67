/*
 * Turns window messages into a polled touch, mouse position and right-button state. Left-button
 * changes act at once through Press and Release or join the waiting queue, from which BeginUpdate
 * takes at most one per update. EndFrame then drops a released touch, which makes room for the
 * next press. Press runs only on an empty list, so touches holds at most one entry.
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
    // The low 16 bits hold x and the next 16 hold y: 0x00640032 gives x 50, y 100.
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
                // Compares the positions stored before this message. After a press at x 10, a move
                // to 15 only stores 15; the next move finds a distance of 5 and can start the
                // drag.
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
            if (!waiting.empty()) {
                // Alternating changes only: a second down in a row means nothing.
                if (!waiting.back().down) {
                    waiting.push_back(WaitingButton{true, position});
                }
            } else if (touches.empty()) {
                Press(position);
            } else if (touches.front().ended) {
                // The last touch is released but still listed: this press waits its turn.
                waiting.push_back(WaitingButton{true, position});
            }
            break;
        case kMsgLeftButtonUp:
            if (!waiting.empty()) {
                if (waiting.back().down) {
                    waiting.push_back(WaitingButton{false, position});
                }
            } else if (!touches.empty() && !touches.front().ended) {
                if (touches.front().seen) {
                    Release();
                } else {
                    // No update has seen this touch pressed yet.
                    waiting.push_back(WaitingButton{false, position});
                }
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

void InputManager::Press(Vector2 position) {
    ++touchCounter;
    Touch touch;
    touch.position = position;
    touch.previousPosition = position;
    touch.id = touchCounter;
    touches.push_back(touch);
}

void InputManager::Release() {
    touches.front().phase = TouchPhase::Released;
    touches.front().ended = true;
}

void InputManager::BeginUpdate() {
    // One change per update, so that every update sees each phase in turn.
    if (!waiting.empty()) {
        const WaitingButton next = waiting.front();
        // A click between two updates presses at once and queues its release. The first
        // BeginUpdate finds seen false, keeps the release and sets seen; the second one releases
        // the touch.
        if (!next.down && !touches.empty() && !touches.front().ended && touches.front().seen) {
            Release();
            waiting.pop_front();
        } else if (next.down && touches.empty()) {
            Press(next.position);
            waiting.pop_front();
        } else if (!next.down && (touches.empty() || touches.front().ended)) {
            // Nothing left to release (the touches were reset).
            waiting.pop_front();
        }
    }
    // Marked after the queue step, so a touch pressed above cannot be released in the same call.
    if (!touches.empty()) {
        touches.front().seen = true;
    }
}

void InputManager::EndFrame() {
    if (!touches.empty()) {
        touches.front().isNew = false;
    }
    // Pointers from FindTouch to a removed touch dangle from here on.
    touches.remove_if([](const Touch& touch) { return touch.ended; });
}

Vector2 InputManager::GetMousePosition() const {
    // Scaled on reading, so a new displayScale applies at once, while touch positions keep the
    // scale they arrived with.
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
    // displayScale stays as set.
    touches.clear();
    waiting.clear();
    rightButtonHeld = false;
    mouseX = 0.0f;
    mouseY = 0.0f;
}
