/*
 * Sends window mouse messages to the input manager and checks the touch, its id, the mouse
 * position and the right button. A left press creates the touch, and later messages update it in
 * place. EndFrame marks the frame boundary: it removes a released touch, and moves can turn a
 * touch into a drag only after the frame of its press has ended. The manager is shared by all
 * tests, so it is reset before each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/InputManager.h"
#include "app/WindowMessage.h"

namespace {

struct Message {
    std::uint32_t code;
    int x;
    int y;
};

void Send(const std::vector<Message>& messages) {
    for (const Message& m : messages) {
        // Button messages carry a position too, packed into one value just as for moves.
        InputManager::Get().HandleMessage(m.code, 0, PackMousePosition(m.x, m.y));
    }
}

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override { InputManager::Get().ResetForTesting(); }
    InputManager& input = InputManager::Get();
};

TEST_F(InputManagerTest, PressAndReleaseInOneDispatchAreSeenByTheUiOnly) {
    Send({{kMsgLeftButtonDown, 10, 10}, {kMsgLeftButtonUp, 10, 10}});
    ASSERT_EQ(input.GetTouches().size(), 1u);  // what the controls see
    EXPECT_EQ(input.GetTouches().front().phase, TouchPhase::Released);
    input.EndFrame();  // the screen's Update starts with this
    EXPECT_TRUE(input.GetTouches().empty());
}

// The expected rows fit a test on the gap stored before each message. From a press at 100, the
// move to 103 finds a gap of 1, so the touch stays Pressed and the previous position stays 100.
// The move to 104 finds a gap of 3, so the touch becomes Moved and its previous position becomes
// 103.
TEST_F(InputManagerTest, DragRuleTable) {
    struct Case {
        const char* name;
        std::vector<Message> beforeEndFrame;  // in the frame of the press
        std::vector<Message> afterEndFrame;   // in a later frame
        TouchPhase phase;
        Vector2 position;
        Vector2 previous;
    };
    const Case cases[] = {
        {"a new touch stays Pressed however far the mouse moved",
         {{kMsgLeftButtonDown, 100, 100}, {kMsgMouseMove, 300, 300}, {kMsgMouseMove, 310, 300}},
         {},
         TouchPhase::Pressed,
         {310, 300},
         {300, 300}},
        {"moving 1 then 2 more pixels: Moved only at the message after crossing 2 px",
         {{kMsgLeftButtonDown, 100, 100}},
         {{kMsgMouseMove, 101, 100}, {kMsgMouseMove, 103, 100}},
         TouchPhase::Pressed,
         {103, 100},
         {100, 100}},
        {"the next move after crossing makes it Moved",
         {{kMsgLeftButtonDown, 100, 100}},
         {{kMsgMouseMove, 101, 100}, {kMsgMouseMove, 103, 100}, {kMsgMouseMove, 104, 100}},
         TouchPhase::Moved,
         {104, 100},
         {103, 100}},
        {"once Moved each move shifts the previous position",
         {{kMsgLeftButtonDown, 100, 100}},
         {{kMsgMouseMove, 110, 100}, {kMsgMouseMove, 120, 100}, {kMsgMouseMove, 121, 100}},
         TouchPhase::Moved,
         {121, 100},
         {120, 100}},
        {"the right button leaves the touch alone",
         {{kMsgLeftButtonDown, 50, 60}},
         {{kMsgRightButtonDown, 70, 80}, {kMsgRightButtonUp, 70, 80}},
         TouchPhase::Pressed,
         {50, 60},
         {50, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own reset, because a touch left held by the row before would make the
        // new press be ignored.
        input.ResetForTesting();
        Send(c.beforeEndFrame);
        input.EndFrame();
        Send(c.afterEndFrame);
        // Has to stop the test on failure, since front() on an empty list is undefined.
        ASSERT_EQ(input.GetTouches().size(), 1u);
        const Touch& touch = input.GetTouches().front();
        EXPECT_EQ(touch.phase, c.phase);
        EXPECT_FLOAT_EQ(touch.position.x, c.position.x);
        EXPECT_FLOAT_EQ(touch.position.y, c.position.y);
        EXPECT_FLOAT_EQ(touch.previousPosition.x, c.previous.x);
        EXPECT_FLOAT_EQ(touch.previousPosition.y, c.previous.y);
    }
}

TEST_F(InputManagerTest, IdsCountUpOverTheRunAndASecondPressIsIgnored) {
    Send({{kMsgLeftButtonDown, 1, 1}});
    // Copied now, because this touch is gone by the time the ids are compared.
    const std::int32_t first = input.GetTouches().front().id;
    // A press while the button is already held neither moves the touch nor uses up an id, as the
    // next touch gets first + 1.
    Send({{kMsgLeftButtonDown, 5, 5}});
    EXPECT_EQ(input.GetTouches().size(), 1u);
    EXPECT_FLOAT_EQ(input.GetTouches().front().position.x, 1.0f);
    Send({{kMsgLeftButtonUp, 1, 1}});
    // Without this the released touch would still be in the list when the next press arrives.
    input.EndFrame();
    Send({{kMsgLeftButtonDown, 2, 2}});
    EXPECT_EQ(input.GetTouches().front().id, first + 1);
    EXPECT_NE(input.FindTouch(first + 1), nullptr);
    EXPECT_EQ(input.FindTouch(first), nullptr);
}

TEST_F(InputManagerTest, MouseAndRightButtonFollowTheMessages) {
    // The right press carries (0, 0), yet the position stays at (1023, 767): only the move message
    // sets it here.
    Send({{kMsgMouseMove, 1023, 767}, {kMsgRightButtonDown, 0, 0}});
    EXPECT_FLOAT_EQ(input.GetMousePosition().x, 1023.0f);
    EXPECT_FLOAT_EQ(input.GetMousePosition().y, 767.0f);
    EXPECT_TRUE(input.IsRightButtonHeld());
    Send({{kMsgRightButtonUp, 0, 0}});
    EXPECT_FALSE(input.IsRightButtonHeld());
}

}  // namespace
