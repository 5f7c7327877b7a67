/*
 * Feeds the UI the messages and frames that a running game would give it, and prepares the state
 * the control tests share. Mouse calls go to InputManager and reach the controls when frames::Run
 * updates the UI, while frames::Key also calls the focused box directly. The suite set-up writes
 * the test font and loads sounds; before each test the input, the capture and the focus are reset,
 * and afterwards the elements it made are deleted.
 */
#include "ui/ToolkitFixture.h"

#include <filesystem>
#include <vector>

#include "app/InputManager.h"
#include "app/WindowMessage.h"
#include "engine/GraphicsEngine.h"
#include "engine/SoundManager.h"
#include "engine/Sprite.h"
#include "support/PngWriter.h"
#include "ui/IUIButton.h"
#include "ui/IUITextbox.h"

namespace {

// The metrics are 258 bytes: cell size, line height, then 256 advances, so the advance of code c
// is at index 2 + c and 'A' (65) is at 67. The picture is 16 cells of 8 pixels each way, 128 x
// 128.
void WriteFixtureFont() {
    std::vector<unsigned char> metrics(258, 3);
    metrics[0] = kFixtureCell;
    metrics[1] = kFixtureLineHeight;
    metrics[2 + 'A'] = 5;
    metrics[2 + 'B'] = 7;
    metrics[2 + 'C'] = 4;
    ASSERT_TRUE(WriteFileBytes("Source/Fixture/Glyphs.bfw", metrics));
    const int side = 16 * kFixtureCell;
    ASSERT_TRUE(WriteFileBytes("Source/Fixture/Glyphs.png",
                               EncodePng(side, side, SolidImage(side, side, 255, 255, 255))));
}

void Send(std::uint32_t code, int x, int y) {
    InputManager::Get().HandleMessage(code, 0, PackMousePosition(x, y));
}

}  // namespace

namespace frames {

void Move(int x, int y) {
    Send(kMsgMouseMove, x, y);
}

void Press(int x, int y) {
    Send(kMsgLeftButtonDown, x, y);
}

void Release(int x, int y) {
    Send(kMsgLeftButtonUp, x, y);
}

// UpdateUI must come before EndFrame: a touch released in this frame stays listed until then, and
// controls can still see it.
void Run(float dt) {
    InputManager::Get().BeginUpdate();
    UpdateUI(dt);
    InputManager::Get().EndFrame();
}

// focusedTextbox is read anew for each message, so one that ends the focus cuts off those after
// it.
void Key(std::uint32_t message, std::uint64_t code) {
    InputManager::Get().HandleMessage(message, code, 0);
    if (focusedTextbox != nullptr) {
        focusedTextbox->HandleKey(message, code);
    }
}

}  // namespace frames

void ToolkitTest::SetUpTestSuite() {
    GLTest::SetUpTestSuite();
    ASSERT_TRUE(std::filesystem::exists("Source/Graphics/Scrollbar.png"))
        << "run from a folder whose Source/ holds the generated data (target assets)";
    WriteFixtureFont();
    SoundManager& sound = SoundManager::Get();
    // The sound manager is shared by the suites of one run, so a later suite finds it ready and
    // loads nothing again. If the engine doesn't start, set-up goes on without sounds.
    if (!sound.IsReady() && sound.StartEngine()) {
        // The game's sounds in id order, as far as the buttons' click.
        for (const SoundName& name : kSounds) {
            ASSERT_NE(sound.Load(name.name), nullptr);
            if (name.id == IUIButton::kClickSound) {
                break;
            }
        }
    }
}

void ToolkitTest::SetUp() {
    GLTest::SetUp();
    InputManager::Get().ResetForTesting();
    InputManager::Get().EndFrame();
    capturedElement = nullptr;
    focusedTextbox = nullptr;
}

void ToolkitTest::TearDown() {
    // Newest first. An element that already went with its parent is not found in the tree, and
    // DeleteChild then just returns false.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        UIRoot::Get().DeleteChild(*it);
    }
    owned.clear();
    InputManager::Get().ResetForTesting();
}

Vector2 TopLeft(const Sprite* sprite) {
    // A sprite's position is its centre: with a centre at 512 and a drawn width of 200 the left
    // edge is 412.
    const Vector2 centre = sprite->GetPosition();
    return {centre.x - sprite->width * sprite->scaleX * 0.5f,
            centre.y - sprite->height * sprite->scaleY * 0.5f};
}

std::size_t DrawnSpritesInLayer(std::uint32_t layer) {
    DrawLayer* found = GraphicsEngine::Get().FindLayer(layer);
    if (found == nullptr) {
        return 0;
    }
    std::size_t count = 0;
    for (const auto& [name, batch] : found->batches) {
        count += batch.visibleCount;
    }
    return count;
}
