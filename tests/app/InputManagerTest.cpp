/*
 * Feeds window messages to the shared InputManager and checks the touches, mouse position and
 * button state it reports. PlayFrames follows the calls of a running frame: messages, BeginUpdate,
 * a look for the controls, EndFrame, a look for the screen, and a closing EndFrame; the click
 * table is compared with what those two looks saw. The other tests make the calls themselves, to
 * place messages on either side of an EndFrame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/InputManager.h"
#include "app/WindowMessage.h"

namespace {

struct Message {
    std::uint32_t code;
    int x;
    int y;
};

// Delivers the messages in order with no update between them, so one call stands for one dispatch.
void Send(const std::vector<Message>& messages) {
    for (const Message& m : messages) {
        InputManager::Get().HandleMessage(m.code, 0, PackMousePosition(m.x, m.y));
    }
}

class InputManagerTest : public ::testing::Test {
protected:
    // The tests share one manager, so a button left held by one could otherwise carry into the
    // next.
    void SetUp() override { InputManager::Get().ResetForTesting(); }
    InputManager& input = InputManager::Get();
};

// What one frame shows: the touch the controls see after the update began (before the screen's
// EndFrame) and the one the screen's own logic sees after it; 0 for none, else the id and phase.
struct Seen {
    std::int32_t uiId;
    TouchPhase uiPhase;
    std::int32_t screenId;
    TouchPhase screenPhase;
};

// P also fills the phase of entries whose id is 0, where the phase is not compared.
constexpr TouchPhase P = TouchPhase::Pressed;
constexpr TouchPhase R = TouchPhase::Released;

std::vector<Seen> PlayFrames(const std::vector<std::vector<Message>>& frames) {
    InputManager& input = InputManager::Get();
    std::vector<Seen> seen;
    for (const std::vector<Message>& dispatch : frames) {
        Send(dispatch);
        input.BeginUpdate();
        Seen s{0, P, 0, P};
        if (!input.GetTouches().empty()) {
            s.uiId = input.GetTouches().front().id;
            s.uiPhase = input.GetTouches().front().phase;
        }
        // A touch already shown as released is gone after this call, so a release reaches the
        // first look but not the second: {1, R, 0, P} in the click table.
        input.EndFrame();  // the screen's Update starts with this
        if (!input.GetTouches().empty()) {
            s.screenId = input.GetTouches().front().id;
            s.screenPhase = input.GetTouches().front().phase;
        }
        input.EndFrame();  // the main loop's, after rendering
        seen.push_back(s);
    }
    return seen;
}

// A down and its up in one dispatch must still show as Pressed in one update and Released in the
// next, or a control could miss the click. What cannot be shown yet waits: down, up, down, up in
// one dispatch takes four updates, id 1 pressed and released, then id 2. The empty frames in a
// case provide those updates.
TEST_F(InputManagerTest, EveryClickShapeIsSeenPressedThenReleasedOverTwoUpdates) {
    const Message down{kMsgLeftButtonDown, 10, 10};
    const Message up{kMsgLeftButtonUp, 10, 10};
    struct Case {
        const char* name;
        std::vector<std::vector<Message>> frames;  // each frame's messages
        std::vector<Seen> seen;                    // ids relative to the first touch (1)
    };
    const Case cases[] = {
        {"slow click: down, then up a frame later",
         {{down}, {up}, {}},
         {{1, P, 1, P}, {1, R, 0, P}, {0, P, 0, P}}},
        {"quick click: down and up before one update",
         {{down, up}, {}, {}},
         {{1, P, 1, P}, {1, R, 0, P}, {0, P, 0, P}}},
        {"down, up, down before one update: a click, then a held press",
         {{down, up, down}, {}, {}, {}},
         {{1, P, 1, P}, {1, R, 0, P}, {2, P, 2, P}, {2, P, 2, P}}},
        {"two quick clicks before one update",
         {{down, up, down, up}, {}, {}, {}, {}},
         {{1, P, 1, P}, {1, R, 0, P}, {2, P, 2, P}, {2, R, 0, P}, {0, P, 0, P}}},
        {"a slow release and the next press in one dispatch",
         {{down}, {up, down}, {}, {up}, {}},
         {{1, P, 1, P}, {1, R, 0, P}, {2, P, 2, P}, {2, R, 0, P}, {0, P, 0, P}}},
        {"up without down", {{up}, {}}, {{0, P, 0, P}, {0, P, 0, P}}},
        {"a second down while held is ignored",
         {{down}, {down}, {up}, {}},
         {{1, P, 1, P}, {1, P, 1, P}, {1, R, 0, P}, {0, P, 0, P}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case resets for itself.
        input.ResetForTesting();
        input.EndFrame();
        const std::vector<Seen> seen = PlayFrames(c.frames);
        // Ends the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(seen.size(), c.seen.size());
        // Ids count on over the run: compare them relative to the first one seen.
        std::int32_t base = 0;
        for (const Seen& s : seen) {
            if (s.uiId != 0) {
                // If the first touch has id 7, base is 6, and ids 7 and 8 compare as 1 and 2.
                base = s.uiId - 1;
                break;
            }
        }
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const Seen& want = c.seen[i];
            // Id 0 means no touch and must stay 0, so base is not subtracted from it.
            EXPECT_EQ(seen[i].uiId == 0 ? 0 : seen[i].uiId - base, want.uiId);
            EXPECT_EQ(seen[i].screenId == 0 ? 0 : seen[i].screenId - base, want.screenId);
            if (want.uiId != 0) {
                EXPECT_EQ(seen[i].uiPhase, want.uiPhase);
            }
            if (want.screenId != 0) {
                EXPECT_EQ(seen[i].screenPhase, want.screenPhase);
            }
        }
    }
}

// Messages sent after EndFrame meet a touch that is no longer new, and there a move can turn it
// Moved. For a press at x = 100, moves to 101 and 103 leave it Pressed with previous x 100; the
// move to 104 makes it Moved with previous x 103, because the distance that counts is the one
// reached before that message.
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
        input.ResetForTesting();
        Send(c.beforeEndFrame);
        input.EndFrame();
        Send(c.afterEndFrame);
        // Ends the test if the list is empty, where front() would be undefined.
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
    input.BeginUpdate();
    const std::int32_t first = input.GetTouches().front().id;
    // This press must neither add a touch nor move the held one, which stays at x = 1.
    Send({{kMsgLeftButtonDown, 5, 5}});
    EXPECT_EQ(input.GetTouches().size(), 1u);
    EXPECT_FLOAT_EQ(input.GetTouches().front().position.x, 1.0f);
    Send({{kMsgLeftButtonUp, 1, 1}});
    // Drops the released touch, so front() below is the new press and FindTouch(first) gives null.
    input.EndFrame();
    Send({{kMsgLeftButtonDown, 2, 2}});
    EXPECT_EQ(input.GetTouches().front().id, first + 1);
    EXPECT_NE(input.FindTouch(first + 1), nullptr);
    EXPECT_EQ(input.FindTouch(first), nullptr);
}

TEST_F(InputManagerTest, MouseAndRightButtonFollowTheMessages) {
    // The right button message carries (0, 0), yet the position must stay at the (1023, 767) of
    // the move.
    Send({{kMsgMouseMove, 1023, 767}, {kMsgRightButtonDown, 0, 0}});
    EXPECT_FLOAT_EQ(input.GetMousePosition().x, 1023.0f);
    EXPECT_FLOAT_EQ(input.GetMousePosition().y, 767.0f);
    EXPECT_TRUE(input.IsRightButtonHeld());
    Send({{kMsgRightButtonUp, 0, 0}});
    EXPECT_FALSE(input.IsRightButtonHeld());
}

}  // namespace
