/*
 * Sets up and drives the high-score window tests. The suite set-up links the generated data,
 * starts the graphics and loads textures and sounds once; each test then gets its own work folder
 * and a cleared input state. The free functions play the part of the main loop: mouse messages go
 * into the InputManager, and RunFrame lets the UI act on them. The last helpers read texts and
 * positions back from the widgets for comparison.
 */
#include "highscores/HighScoreContainerFixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/InputManager.h"
#include "app/WindowMessage.h"
#include "engine/GraphicsEngine.h"
#include "engine/SoundManager.h"
#include "game/StartupLists.h"
#include "ui/IUIButton.h"
#include "ui/IUIListViewer.h"
#include "ui/IUIText.h"

namespace {

// Links the generated data into the work folder's Source/ (HighScores.bin stays in the folder).
void LinkData(const TempWorkDir& dir) {
    // Source/ must already exist in the folder, since creating a link does not create its parent.
    for (const char* folder : {"Graphics", "Sounds"}) {
        std::filesystem::create_directory_symlink(std::filesystem::path(CROW_DATA_DIR) / folder,
                                                  dir.Path() / "Source" / folder);
    }
}

// The work folder of the suite: textures and sounds are loaded from it once.
std::unique_ptr<TempWorkDir> suiteWork;

// Fractions of a pixel are cut off: 512.5 is sent as 512.
void Send(std::uint32_t code, Vector2 point) {
    InputManager::Get().HandleMessage(
        code, 0, PackMousePosition(static_cast<int>(point.x), static_cast<int>(point.y)));
}

}  // namespace

// The data is checked first because a symlink can be made to a missing target, and the gap would
// only show later as a failed load.
void HighScoreWindowTest::SetUpTestSuite() {
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(CROW_DATA_DIR) / "Graphics" /
                                        "TopplistaRam.png"))
        << CROW_DATA_DIR << " lacks the generated data (build the target assets)";
    suiteWork = std::make_unique<TempWorkDir>();
    LinkData(*suiteWork);
    GLTest::SetUpTestSuite();
    GraphicsEngine& engine = GraphicsEngine::Get();
    for (const char16_t* name : kStartupTextures) {
        ASSERT_NE(engine.LoadTexture(name), nullptr);
    }
    // Sound is incidental here: the click sound (id 2) plays when the data holds it; without it
    // a click only writes a line into the test's error log.
    SoundManager& sound = SoundManager::Get();
    const bool haveSounds =
        std::filesystem::exists(std::filesystem::path(CROW_DATA_DIR) / "Sounds" / "Click.ogg");
    // The engine is started only when there is a sound to load and it is not running yet.
    if (haveSounds && !sound.IsReady() && sound.StartEngine()) {
        for (const char16_t* name :
             {u"Sounds/Menu", u"Sounds/AmbientBackground", u"Sounds/Click"}) {
            ASSERT_NE(sound.Load(name), nullptr);
        }
    }
}

void HighScoreWindowTest::TearDownTestSuite() {
    suiteWork.reset();
}

void HighScoreWindowTest::SetUp() {
    GLTest::SetUp();
    work = std::make_unique<TempWorkDir>();
    LinkData(*work);
    InputManager::Get().ResetForTesting();
    InputManager::Get().EndFrame();
    // These globals outlive a test, so a pointer left from the previous one could refer to a
    // deleted element.
    capturedElement = nullptr;
    focusedTextbox = nullptr;
}

void HighScoreWindowTest::TearDown() {
    // Newest first, so an element built on an earlier one goes before it.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        EXPECT_TRUE(UIRoot::Get().DeleteChild(*it));
    }
    owned.clear();
    InputManager::Get().ResetForTesting();
    work.reset();
}

void HighScoreWindowTest::Delete(IUIElement* element) {
    const auto found = std::find(owned.begin(), owned.end(), element);
    ASSERT_NE(found, owned.end());
    // Taken off the list so that TearDown does not delete it a second time.
    owned.erase(found);
    EXPECT_TRUE(UIRoot::Get().DeleteChild(element));
}

void RunFrame(float dt) {
    InputManager::Get().BeginUpdate();
    UpdateUI(dt);
    InputManager::Get().EndFrame();
}

bool RunFramesUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds runs no frame.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        RunFrame();
    }
    return true;
}

void ClickAt(Vector2 point) {
    Send(kMsgMouseMove, point);
    Send(kMsgLeftButtonDown, point);
    // Press and release get a frame each, and the click can be read right after the second.
    RunFrame();
    Send(kMsgLeftButtonUp, point);
    RunFrame();
}

// A button at 450, 420 sized 124 by 40 gives 512, 440.
Vector2 CentreOf(const IUIButton& button) {
    const Vector2 at = button.GetPosition();
    const Vector2 size = button.GetSize();
    return {at.x + size.x / 2.0f, at.y + size.y / 2.0f};
}

std::vector<std::vector<std::u16string>> FilledRows(const IUIListViewer& list) {
    std::vector<std::vector<std::u16string>> rows;
    // Stops at the filled count, leaving out spare cells.
    for (std::int32_t i = 0; i < list.GetFilled(); ++i) {
        std::vector<std::u16string> row;
        for (const IUIText* text : list.GetCells()[static_cast<std::size_t>(i)]->texts) {
            row.push_back(text->GetText());
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<Vector2> ColumnPlaces(const IUIListViewer& list) {
    std::vector<Vector2> places;
    // The list needs at least one cell here.
    const IUIListViewer::Cell* top = list.GetCells().front();
    const Vector2 corner = top->GetPosition();
    for (const IUIText* text : top->texts) {
        const Vector2 anchor = text->GetAnchor();
        places.push_back({anchor.x - corner.x, anchor.y - corner.y});
    }
    return places;
}
