/*
 * Runs the game from command line to exit code. RunGame calls StartUp, which opens the window,
 * loads the sounds, registers the sequences, then sets up graphics and the game, stopping at the
 * first step that fails. The main loop then alternates between pumping window messages and running
 * one frame until either returns false. ShutDownGame tears down the game before the window and
 * passes the exit code through.
 */
#include "app/Startup.h"

#include <cstdint>
#include <ctime>

#include "app/Game.h"
#include "app/InputManager.h"
#include "app/MessageBox.h"
#include "app/Platform.h"
#include "app/Random.h"
#include "app/WindowProcedure.h"
#include "engine/AnimationTable.h"
#include "engine/GraphicsEngine.h"
#include "engine/SoundManager.h"

namespace {

// The sounds every part of the game plays, by id (the position in this list).
constexpr const char16_t* kStartupSounds[] = {
    u"Sounds/Menu",
    u"Sounds/AmbientBackground",
    u"Sounds/Click",
    u"Sounds/Pistol",
    u"Sounds/Rifle",
    u"Sounds/BowShoot",
    u"Sounds/BowHit",
    u"Sounds/Shotgun",
    u"Sounds/AssaultRifle",
    u"Sounds/CatShoot",
    u"Sounds/CatHit",
    u"Sounds/MinigunBackground",
    u"Sounds/MinigunRelease",
    u"Sounds/MinigunShoot",
    u"Sounds/RocketLauncher",
    u"Sounds/IonCannonBackground",
    u"Sounds/IonCannonShoot",
    u"Sounds/Nuclear",
    u"Sounds/ChangeSilhouette",
    u"Sounds/CrowsFlyAway",
    u"Sounds/Poof",
    u"Sounds/Crow1",
    u"Sounds/Crow2",
    u"Sounds/Crow3",
    u"Sounds/Crow4",
    u"Sounds/Crow5",
};

// The flip-book sequences, by number: the crow's wing beat, the title building up and down, and
// the feather's spin.
constexpr std::int32_t kSequence0[] = {0, 1, 2, 1, kAnimationLoop};
constexpr std::int32_t kSequence1[] = {4, 3, 2, 1, 0, kAnimationStop};
constexpr std::int32_t kSequence2[] = {0, 1, 2, 3, 4, kAnimationStop};
constexpr std::int32_t kSequence3[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, kAnimationLoop};

constexpr const char16_t* kStartupTextures[] = {
    u"Graphics/Arrow.png",         u"Graphics/BlackHole.png",
    u"Graphics/Cat.png",           u"Graphics/Cell.png",
    u"Graphics/Brasswick.png",     u"Graphics/CloudPart.png",
    u"Graphics/Crosshair.png",     u"Graphics/Cursor.png",
    u"Graphics/Feather.png",       u"Graphics/FranklinGothicDemiCond18.png",
    u"Graphics/Gradient.png",      u"Graphics/KommunvapenR.png",
    u"Graphics/KrakaFallande.png", u"Graphics/KrakaFlygande.png",
    u"Graphics/KrakaSittande.png", u"Graphics/TarnvikKommun.png",
    u"Graphics/LoadingIcon.png",   u"Graphics/MenyKnapparEN.png",
    u"Graphics/Mouse.png",         u"Graphics/MouseArrow.png",
    u"Graphics/NameBG.png",        u"Graphics/NuclearMissile.png",
    u"Graphics/NukeCloud.png",     u"Graphics/Numbers36.png",
    u"Graphics/Rocket.png",        u"Graphics/Scrollbar.png",
    u"Graphics/TitleEN.png",       u"Graphics/TopplistaRam.png",
    u"Graphics/Vapen.png",         u"Graphics/VapenBakgrund.png",
    u"Graphics/White.png",
};

// N is deduced from the array and counts the closing marker, so kSequence0 is passed with a length
// of 5.
template <std::size_t N>
void AddSequence(const std::int32_t (&entries)[N]) {
    AnimationTable::Get().AddSequence(static_cast<int>(N), entries);
}

void RunMainLoop() {
    const double frequency = static_cast<double>(Platform::CounterFrequency());
    std::uint64_t lastTick = Platform::Counter();
    while (Platform::PumpMessages(WindowProcedure)) {
        const std::uint64_t now = Platform::Counter();
        // Signed difference, so that a counter going backwards gives a negative frame time.
        const double ticks = static_cast<double>(static_cast<std::int64_t>(now - lastTick));
        // Frame time in seconds: 16,000,000 ticks at 1,000,000,000 ticks a second give 0.016.
        const float dt = static_cast<float>(ticks / frequency);
        // Takes the reading used above, not a new one, so the time this frame spends working is
        // counted in the next dt.
        lastTick = now;
        if (!RunFrame(dt)) {
            break;
        }
    }
}

}  // namespace

bool IsWindowedCommandLine(const std::string& commandLine) {
    return commandLine == "-windowed";
}

// No number is passed along, so the order of these calls is all that tells the sequences apart;
// keep it, and add new ones at the end.
void RegisterStartupSequences() {
    AddSequence(kSequence0);
    AddSequence(kSequence1);
    AddSequence(kSequence2);
    AddSequence(kSequence3);
}

bool StartUp(bool windowed, int& exitCode) {
    // Seeds the calling thread's generator only, as each thread has its own state.
    SeedRand(static_cast<unsigned int>(std::time(nullptr)));

    GraphicsEngine& engine = GraphicsEngine::Get();
    engine.width = 1024;
    engine.height = 768;
    // Failure is assumed from here on, so an early return reports 1; only the end of the function
    // sets 0.
    exitCode = 1;
    // Comes before the graphics engine, since this makes the OpenGL context current. A failure is
    // already logged by Platform, so no message box is shown.
    if (!Platform::CreateGameWindow(windowed)) {
        return false;
    }

    // If the sound engine does not start, loading is skipped and the game goes on. Once it runs, a
    // single sound that fails to load ends start-up.
    if (SoundManager::Get().StartEngine()) {
        for (const char16_t* name : kStartupSounds) {
            if (SoundManager::Get().Load(name) == nullptr) {
                ShowMessageBox("Sound missing", "One or more sounds are missing");
                return false;
            }
        }
    }

    RegisterStartupSequences();

    if (!engine.Init(engine.width, engine.height)) {
        ShowMessageBox("Graphics Engine Error", "Couldn't create Graphics Engine");
        // Closes the window again; the 1 comes straight back as the exit code.
        exitCode = ShutDownGame(1);
        return false;
    }
    for (const char16_t* name : kStartupTextures) {
        engine.LoadTexture(name);
    }
    if (!Game::Get().Setup()) {
        exitCode = ShutDownGame(1);
        return false;
    }
    exitCode = 0;
    return true;
}

// When Update returns false, nothing more is drawn and the main loop ends. Otherwise the order
// matters: Render must fill the back buffer before Present swaps it, and the input's EndFrame must
// wait until Update has run.
bool RunFrame(float dt) {
    if (!Game::Get().Update(dt)) {
        return false;
    }
    GraphicsEngine::Get().Render();
    InputManager::Get().EndFrame();
    Platform::Present();
    return true;
}

// Teardown goes first, while the OpenGL context still exists; Platform::Shutdown deletes it.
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
    // Reached only after a full start-up; a failed one has returned its own code above.
    RunMainLoop();
    return ShutDownGame(0);
}
