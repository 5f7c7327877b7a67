/*
 * Builds one working folder and one world per test process, then resets the shared singletons
 * around each test. The suite set-up changes the working directory, and the relative paths used
 * later depend on that.
 */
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
    // Links left by an earlier run are removed as links; the test data they point to is not
    // touched.
    fs::remove_all(dir);
    fs::create_directories(dir / "Source");
    // The data path should be absolute: a relative link target is resolved from the link's own
    // folder.
    fs::create_directory_symlink(fs::path(data) / "Graphics", dir / "Source" / "Graphics");
    fs::create_directory_symlink(fs::path(data) / "Sounds", dir / "Source" / "Sounds");
    fs::current_path(dir);
    // The game's queue of unsent scores is kept under XDG_DATA_HOME: never the player's own.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ErrorLog::SetPathForTesting((dir / "ErrorLog.txt").string());
    RegisterStartupSequences();
    ASSERT_TRUE(SetupWorld());
}

void ScreenTest::SetUp() {
    GLTest::SetUp();
    GameSession::Get().Reset();
    fs::remove(fs::path("Source") / HighScoreTable::kFileName);
    fs::remove_all("data");
    InputManager::Get().ResetForTesting();
    InputManager::Get().EndFrame();
    // These globals could still point to elements of the previous test's screens.
    capturedElement = nullptr;
    focusedTextbox = nullptr;
}

void ScreenTest::TearDown() {
    // Level generation started by one test must not run on into the next.
    Level::Get().WaitForGeneration();
    InputManager::Get().ResetForTesting();
}
