#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/Types.h"
#include "support/GLWindow.h"
#include "ui/UIRoot.h"

struct Sprite;

// The game's font, drawn by the real data folder.
inline const std::u16string kGameFont = u"Graphics/FranklinGothicDemiCond18";
// A font written by the fixture with round metrics: cell 8, line height 10, advance 5 for 'A',
// 7 for 'B', 4 for 'C' and 3 for every other code.
inline const std::u16string kFixtureFont = u"Fixture/Glyphs";
constexpr int kFixtureCell = 8;
constexpr int kFixtureLineHeight = 10;

// Drives the UI the way the main loop does: window messages, then UpdateUI, then EndFrame.
namespace frames {
// Mouse messages in client pixels.
void Move(int x, int y);
void Press(int x, int y);
void Release(int x, int y);
// One frame: UpdateUI(dt), then the end-of-frame touch bookkeeping.
void Run(float dt = 0.016f);
// The window procedure's keyboard path: hands the message to the focused box, if any.
void Key(std::uint32_t message, std::uint64_t code);
}  // namespace frames

// Tests of the controls: a GL context, the engine, sound through the null device with the first
// start-up sounds loaded, the data folder and the fixture font. Each test starts with no press,
// no capture and no focus; elements made through Make are deleted after the test.
class ToolkitTest : public GLTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Builds an element and deletes it through UIRoot when the test ends.
    template <typename T, typename... Args>
    T* Make(Args&&... args) {
        T* element = new T(std::forward<Args>(args)...);
        owned.push_back(element);
        return element;
    }

private:
    std::vector<IUIElement*> owned;
};

// The top-left corner of a sprite in virtual pixels.
Vector2 TopLeft(const Sprite* sprite);
// The number of sprites in their batches' drawn part of that layer (0 when it does not exist).
std::size_t DrawnSpritesInLayer(std::uint32_t layer);
