#include "game/Startup.h"

#include <cstdint>
#include <ctime>
#include <string>

#include "app/ErrorLog.h"
#include "app/FrameLoop.h"
#include "app/FramePacer.h"
#include "app/InputManager.h"
#include "app/MessageBox.h"
#include "app/Platform.h"
#include "app/Random.h"
#include "engine/AnimationTable.h"
#include "engine/GraphicsEngine.h"
#include "engine/ImagePixels.h"
#include "engine/SoundId.h"
#include "engine/SoundManager.h"
#include "game/Game.h"
#include "game/SoundKeys.h"
#include "game/StartupLists.h"
#include "game/WindowProcedure.h"
#include "highscores/PendingScores.h"

namespace {

template <std::size_t N>
void AddSequence(const std::int32_t (&entries)[N]) {
    AnimationTable::Get().AddSequence(static_cast<int>(N), entries);
}

// Frames are paced to the display: by the buffer swap when the driver can wait for the refresh
// and the frame was swapped, otherwise (a frame presented by copying its changes, or one that
// changed nothing) by sleeping until the next refresh.
void RunMainLoop() {
    FrameLoopHooks hooks{[] { return Platform::PumpMessages(WindowProcedure); }, RunFrame,
                         Platform::PresentWaitedForRefresh, Platform::Counter,
                         Platform::CounterFrequency()};
    Platform::SetVsync(!Platform::PresentsParts());
    FramePacer pacer(Platform::Counter, Platform::CounterFrequency(), Platform::RefreshRate(),
                     Platform::Sleep);
    RunFrameLoop(hooks, &pacer);
}

// The window's icon from the data folder; without it the window system shows its own, and the
// game runs on.
void SetWindowIcon() {
    const std::string name = "Graphics/WindowIcon.png";
    ImagePixels icon;
    if (!LoadImagePixels(name, icon) ||
        !Platform::SetWindowIcon(icon.width, icon.height, icon.rgba.data())) {
        ErrorLog::Log("Window icon missing - " + name);
    }
}

}  // namespace

bool IsWindowedCommandLine(const std::string& commandLine) {
    return commandLine == "-windowed";
}

void RegisterStartupSequences() {
    AddSequence(kSequence0);
    AddSequence(kSequence1);
    AddSequence(kSequence2);
    AddSequence(kSequence3);
}

bool StartUp(bool windowed, int& exitCode) {
    SeedRand(static_cast<unsigned int>(std::time(nullptr)));

    GraphicsEngine& engine = GraphicsEngine::Get();
    engine.width = 1024;
    engine.height = 768;
    exitCode = 1;
    if (!Platform::CreateGameWindow(windowed)) {
        return false;
    }

    if (SoundManager::Get().StartEngine()) {
        // In id order, so that each sound's id is its place in the manager's list.
        for (const SoundName& sound : kSounds) {
            if (SoundManager::Get().Load(sound.name) == nullptr) {
                ShowMessageBox("Sound missing", "One or more sounds are missing");
                return false;
            }
        }
    }
    // The player's volume and mute from the last run (kept even when the game runs silent).
    SoundKeys::Get().Load();

    RegisterStartupSequences();

    if (!engine.Init(engine.width, engine.height)) {
        ShowMessageBox("Graphics Engine Error", "Couldn't create Graphics Engine");
        exitCode = ShutDownGame(1);
        return false;
    }
    engine.SetViewport(Platform::Viewport());
    // Frames presented by copying their changes leave the last frame in the back buffer, so
    // that a frame needs to draw only what changed.
    engine.SetFrameKept(Platform::PresentsParts());
    SetWindowIcon();
    for (const char16_t* name : kStartupTextures) {
        engine.LoadTexture(name);
    }
    if (!Game::Get().Setup()) {
        exitCode = ShutDownGame(1);
        return false;
    }
    // Games left unsent by an earlier run go out in the background from the first frame.
    PendingScores::Get().SendAll();
    exitCode = 0;
    return true;
}

bool RunFrame(float dt) {
    if (!Game::Get().Update(dt)) {
        return false;
    }
    // The window may have changed size since the last frame (full screen arrives late).
    GraphicsEngine& engine = GraphicsEngine::Get();
    engine.SetViewport(Platform::Viewport());
    if (Platform::TakeRepaintRequest()) {
        engine.ForgetFrame();
    }
    const FrameDamage damage = engine.RenderChanges();
    InputManager::Get().EndFrame();
    Platform::Present(damage);
    return true;
}

int ShutDownGame(int exitCode) {
    Game::Get().Teardown();
    Platform::Shutdown();
    return exitCode;
}

int RunGame(const std::string& commandLine) {
    int exitCode = 1;
    if (!StartUp(IsWindowedCommandLine(commandLine), exitCode)) {
        return exitCode;
    }
    RunMainLoop();
    return ShutDownGame(0);
}
