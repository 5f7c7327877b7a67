#pragma once

#include <cstdint>
#include <deque>
#include <list>

#include "app/Types.h"

enum class TouchPhase { Pressed = 0, Moved = 1, Released = 2 };

// One left-button press, from the moment the button goes down until the frame after it comes up.
struct Touch {
    Vector2 position;          // current pointer position in virtual pixels
    Vector2 previousPosition;  // position at the last step of the drag rule
    std::int32_t id = 0;       // unique over the run, starting at 1
    TouchPhase phase = TouchPhase::Pressed;
    bool ended = false;  // the button came up; removed at the next EndFrame
    bool isNew = true;   // cleared by the first EndFrame
    bool seen = false;   // a game update has begun with this touch present
};

// Turns the window's mouse messages into state polled once per frame: the mouse position, the
// right button, and at most one touch (the left button treated like a finger on a touch screen).
//
// Every press is seen pressed by one game update and released by a later one, however quickly
// the button went down and up: a release that arrives before any update has seen its press waits
// for the next update, and so does a press that arrives while the touch before it is still
// listed. So a quick click (down and up between two frames, as touchpads and remote desktops
// send them) acts exactly like a slow one, and down, up, down is a click and then a held press.
class InputManager {
public:
    static InputManager& Get();

    // Called by the window procedure for every message, in order.
    void HandleMessage(std::uint32_t code, std::uint64_t first, std::uint64_t second);
    // Called at the start of each game update, before anything reads the touches: delivers the
    // oldest waiting button change whose touch the previous update has seen, then marks the
    // touch as seen by this update.
    void BeginUpdate();
    // Ends the frame's touch bookkeeping: the touch is no longer new, released touches go away.
    void EndFrame();
    // The mouse in virtual pixels.
    Vector2 GetMousePosition() const;
    // The active touch with this id, or null.
    Touch* FindTouch(std::int32_t id);

    const std::list<Touch>& GetTouches() const { return touches; }
    bool IsRightButtonHeld() const { return rightButtonHeld; }

    // Client pixels per virtual pixel; set by the graphics engine's Init.
    void SetDisplayScale(float scale) { displayScale = scale; }

    // Forgets every touch and the buttons (the id counter keeps counting); for tests.
    void ResetForTesting();

private:
    // A left-button change held back until the updates have seen the one before it.
    struct WaitingButton {
        bool down;
        Vector2 position;
    };

    InputManager() = default;
    // Appends a new touch at the position, in phase Pressed.
    void Press(Vector2 position);
    // The first touch gets phase Released and is removed at the next EndFrame.
    void Release();

    float mouseX = 0.0f;
    float mouseY = 0.0f;
    bool rightButtonHeld = false;
    std::list<Touch> touches;
    std::deque<WaitingButton> waiting;
    std::int32_t touchCounter = 0;
    float displayScale = 1.0f;
};
