// Prints the time of one level generation of 250 spawn points, and of one world frame with 250
// flying crows and 1000 feathers in the air (CrowManager and FeatherManager updates; drawing is
// not included). Run under a display (Xvfb): the frame's objects own sprites.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Random.h"
#include "engine/AnimationTable.h"
#include "engine/GraphicsEngine.h"
#include "support/GLWindow.h"
#include "support/PngWriter.h"
#include "world/CrowManager.h"
#include "world/FeatherManager.h"
#include "world/Level.h"

namespace {

constexpr int kCrows = 250;
constexpr int kFeatherClouds = 50;
constexpr int kFeathersPerCloud = 20;
constexpr float kFrame = 1.0f / 60.0f;
// Frames between refills, so the flock and the feathers stay close to their full numbers.
constexpr int kFramesPerRefill = 30;

void BM_GenerateSpawnPoints(benchmark::State& state) {
    Level level;
    level.BuildPositions();
    SeedRand(1);
    for (auto _ : state) {
        state.PauseTiming();
        level.ResetPositions();
        // One number of the main sequence seeds each round's generation, as in the game; the
        // lines keep off the spots of the generation before.
        const auto seed = static_cast<unsigned int>(Rand());
        state.ResumeTiming();
        level.GenerateSpawnPoints(250, seed);
        benchmark::DoNotOptimize(level.GetSpawnPoints().data());
    }
}
BENCHMARK(BM_GenerateSpawnPoints)->Unit(benchmark::kMicrosecond);

bool PrepareEngine() {
    static const bool ready = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / "crow-world-bench";
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        const struct {
            const char* name;
            int w;
            int h;
        } textures[] = {{"Graphics/KrakaSittande.png", 64, 128},
                        {"Graphics/KrakaFlygande.png", 128, 132},
                        {"Graphics/KrakaFallande.png", 64, 56},
                        {"Graphics/Feather.png", 128, 48}};
        for (const auto& t : textures) {
            if (!WriteTextureFile(t.name, t.w, t.h, SolidImage(t.w, t.h, 20, 20, 20))) {
                return false;
            }
        }
        if (!GLWindow::Open() || !GraphicsEngine::Get().Init(1024, 768)) {
            return false;
        }
        const std::int32_t wingBeat[] = {0, 1, 2, 1, -2};
        const std::int32_t unused[] = {0, -1};
        const std::int32_t feather[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -2};
        AnimationTable::Get().AddSequence(5, wingBeat);
        AnimationTable::Get().AddSequence(2, unused);
        AnimationTable::Get().AddSequence(2, unused);
        AnimationTable::Get().AddSequence(13, feather);
        CrowManager::Get().Init(500);
        return true;
    }();
    return ready;
}

// A full flock in flight over the middle of the screen and a sky full of feathers.
void FillWorld() {
    CrowManager& crows = CrowManager::Get();
    FeatherManager& feathers = FeatherManager::Get();
    crows.ClearActive();
    feathers.Update(10.0f);
    crows.Init(0);
    for (int i = 0; i < kCrows; ++i) {
        const float x = 200.0f + static_cast<float>(i % 25) * 25.0f;
        const float y = 300.0f + static_cast<float>(i / 25) * 30.0f;
        crows.SpawnCrow(SpawnPoint{x, y, 0.5f})->StartFlying();
    }
    for (int i = 0; i < kFeatherClouds; ++i) {
        const float x = 150.0f + static_cast<float>(i % 10) * 70.0f;
        const float y = 100.0f + static_cast<float>(i / 10) * 60.0f;
        feathers.SpawnFeatherCloud(SpawnPoint{x, y, 0.6f}, kFeathersPerCloud, 1.0f, Vector2{});
    }
}

void BM_WorldFrame(benchmark::State& state) {
    if (!PrepareEngine()) {
        state.SkipWithError("no GL window (set DISPLAY to an Xvfb)");
        return;
    }
    int frames = 0;
    FillWorld();
    for (auto _ : state) {
        if (frames++ % kFramesPerRefill == 0) {
            state.PauseTiming();
            FillWorld();
            state.ResumeTiming();
        }
        CrowManager::Get().Update(kFrame);
        FeatherManager::Get().Update(kFrame);
    }
    state.counters["crows"] = static_cast<double>(CrowManager::Get().GetActiveCount());
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
