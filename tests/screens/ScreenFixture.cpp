#include "screens/ScreenFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ErrorLog.h"
#include "app/InputManager.h"
#include "game/Startup.h"
#include "highscores/HighScoreTable.h"
#include "ui/UIRoot.h"
#include "weapons/GameSession.h"
#include "world/Level.h"
#include "world/WorldSetup.h"

namespace fs = std::filesystem;

void ScreenTest::SetUpTestSuite() {
    GLTest::SetUpTestSuite();
    const char* data = std::getenv("CROW_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const fs::path dir = fs::path(::testing::TempDir()) / ("screens-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Source");
    fs::create_directory_symlink(fs::path(data) / "Graphics", dir / "Source" / "Graphics");
    fs::create_directory_symlink(fs::path(data) / "Sounds", dir / "Source" / "Sounds");
    fs::current_path(dir);
    ErrorLog::SetPathForTesting((dir / "ErrorLog.txt").string());
    RegisterStartupSequences();
    ASSERT_TRUE(SetupWorld());
}

void ScreenTest::SetUp() {
    GLTest::SetUp();
    GameSession::Get().Reset();
    fs::remove(fs::path("Source") / HighScoreTable::kFileName);
    InputManager::Get().ResetForTesting();
    InputManager::Get().EndFrame();
    capturedElement = nullptr;
    focusedTextbox = nullptr;
}

void ScreenTest::TearDown() {
    Level::Get().WaitForGeneration();
    InputManager::Get().ResetForTesting();
}
