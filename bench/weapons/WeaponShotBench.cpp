// Time per shot of the heaviest shots over a full flock of 250 perched crows: a minigun frame
// (one shot at dt = 0.05) in which a rocket explodes as well, and a shotgun blast. Between shots
// the flock is spawned again and the feathers are returned to their pool, untimed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ErrorLog.h"
#include "app/InputManager.h"
#include "app/WindowMessage.h"
#include "engine/AnimationTable.h"
#include "engine/GraphicsEngine.h"
#include "engine/SoundFixtures.h"
#include "engine/SoundManager.h"
#include "support/GLWindow.h"
#include "weapons/Minigun.h"
#include "weapons/Rocket.h"
#include "weapons/Shotgun.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/ProjectileManager.h"

namespace {

constexpr int kFlock = 250;
constexpr float kShotX = 500.0f;
constexpr float kShotY = 300.0f;

// 25 x 10 crows 40 pixels apart, the shot point in the middle of them.
void SpawnFlock() {
    CrowManager& crows = CrowManager::Get();
    crows.ClearActive();
    crows.Init(0);
    for (int i = 0; i < kFlock; ++i) {
        const float x = 20.0f + 40.0f * static_cast<float>(i % 25);
        const float y = 120.0f + 40.0f * static_cast<float>(i / 25);
        const float scale = 0.4f + 0.2f * static_cast<float>(i % 3) / 2.0f;
        crows.SpawnCrow(SpawnPoint{x, y, scale});
    }
}

// Every feather back in its pool.
void SettleFeathers() {
    FeatherManager& feathers = FeatherManager::Get();
    while (!feathers.IsEmpty()) {
        feathers.Update(5.0f);
    }
}

void SendMouse(std::uint32_t code) {
    InputManager::Get().HandleMessage(
        code, 0, PackMousePosition(static_cast<int>(kShotX), static_cast<int>(kShotY)));
}

// One frame of the held, spun-up minigun (one shot), with or without a rocket that explodes in
// the same frame, or the rocket alone.
void MinigunAndRocketFrame(benchmark::State& state, bool minigunFires, bool rocketExplodes) {
    Minigun minigun;
    minigun.Select();
    SendMouse(kMsgMouseMove);
    // Spun up and past the wind-down of Select, then the trigger held for good.
    for (int i = 0; i < 25; ++i) {
        minigun.Update(0.05f);
    }
    if (minigunFires) {
        SendMouse(kMsgLeftButtonDown);
        InputManager::Get().EndFrame();
    }
    std::int64_t kills = 0;
    for (auto _ : state) {
        SpawnFlock();
        SettleFeathers();
        if (rocketExplodes) {
            Rocket* rocket = new Rocket({kShotX + 80.0f, kShotY + 40.0f});
            rocket->Update(0.49f);  // explodes in the next frame
            ProjectileManager::Get().Add(rocket);
        }
        const int before = CrowManager::Get().GetKillCount();

        const auto start = std::chrono::steady_clock::now();
        minigun.Update(0.05f);
        ProjectileManager::Get().Update(0.05f);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        kills += CrowManager::Get().GetKillCount() - before;
    }
    state.counters["kills/shot"] =
        benchmark::Counter(static_cast<double>(kills), benchmark::Counter::kAvgIterations);
    if (minigunFires) {
        SendMouse(kMsgLeftButtonUp);
        InputManager::Get().EndFrame();
    }
    minigun.Deselect();
}

void BM_MinigunShotWithRocketBlast(benchmark::State& state) {
    MinigunAndRocketFrame(state, true, true);
}
BENCHMARK(BM_MinigunShotWithRocketBlast)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The two parts of that frame on their own.
void BM_MinigunShot(benchmark::State& state) {
    MinigunAndRocketFrame(state, true, false);
}
BENCHMARK(BM_MinigunShot)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RocketBlast(benchmark::State& state) {
    MinigunAndRocketFrame(state, false, true);
}
BENCHMARK(BM_RocketBlast)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ShotgunBlast(benchmark::State& state) {
    Shotgun shotgun;
    shotgun.Select();
    SendMouse(kMsgMouseMove);
    shotgun.Update(0.0f);
    std::int64_t kills = 0;
    for (auto _ : state) {
        SpawnFlock();
        SettleFeathers();
        const int before = CrowManager::Get().GetKillCount();
        const auto start = std::chrono::steady_clock::now();
        shotgun.Fire({kShotX, kShotY});
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        kills += CrowManager::Get().GetKillCount() - before;
    }
    state.counters["kills/shot"] =
        benchmark::Counter(static_cast<double>(kills), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShotgunBlast)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The game's four flip-book sequences, as the start-up registers them (the feathers spin
// through number 3).
void RegisterSequences() {
    const std::int32_t wingBeat[] = {0, 1, 2, 1, kAnimationLoop};
    const std::int32_t titleDown[] = {4, 3, 2, 1, 0, kAnimationStop};
    const std::int32_t titleUp[] = {0, 1, 2, 3, 4, kAnimationStop};
    const std::int32_t feather[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, kAnimationLoop};
    AnimationTable& table = AnimationTable::Get();
    table.AddSequence(5, wingBeat);
    table.AddSequence(6, titleDown);
    table.AddSequence(6, titleUp);
    table.AddSequence(13, feather);
}

// A working folder of its own: the game's pictures, and short fixture sounds in place of the
// game's 26 (so that channels free up quickly, as with the game's short shot sounds).
std::filesystem::path runFolder;

bool PrepareRunFolder() {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("crow-weapons-bench-" + std::to_string(getpid()));
    runFolder = dir;
    fs::create_directories(dir / "Source");
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(CROW_RUN_DIR) / "Source" / "Graphics",
                                 dir / "Source" / "Graphics", ignored);
    fs::current_path(dir);
    ErrorLog::SetPathForTesting((dir / "ErrorLog.txt").string());
    if (!fs::exists(dir / "Source" / "Graphics" / "KrakaSittande.png")) {
        std::fprintf(stderr, "note: no generated pictures in %s/Source; sprites go undrawn\n",
                     CROW_RUN_DIR);
    }
    SoundManager& sound = SoundManager::Get();
    if (!sound.StartEngine()) {
        std::fprintf(stderr, "note: no sound device (set ALSOFT_DRIVERS=null)\n");
        return true;
    }
    // One fixture sound for each of the game's sound ids.
    for (int id = 0; id < kSoundCount; ++id) {
        const std::string name = "Sounds/Fixture" + std::to_string(id);
        if (!WriteOggFile("Source/" + name + ".ogg", 1, 22050, 2205, Tone(440.0, 22050)) ||
            sound.Load(std::u16string(name.begin(), name.end())) == nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!GLWindow::Open() || !GraphicsEngine::Get().Init(1024, 768) || !PrepareRunFolder()) {
        std::fprintf(stderr, "cannot set up the GL window, the engine or the sounds\n");
        return 1;
    }
    RegisterSequences();
    CrowManager::Get().Init(500);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(runFolder, ignored);
    return 0;
}
