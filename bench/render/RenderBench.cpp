// Measures the frame cost of the renderer at 1024x768: the busiest scene of the game (250 crows,
// 1000 feathers, 60 UI sprites, the sky and two town pieces over the whole screen) against an
// empty frame (clear and swap only). Prints milliseconds per frame, wall clock and process CPU
// time (which includes the software rasteriser's threads), and their ratios.
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Random.h"
#include "engine/DrawableObject.h"
#include "engine/GraphicsEngine.h"
#include "support/PngWriter.h"

namespace {

struct Timing {
    double wallMs = 0;    // median wall-clock time per frame
    double cpuMs = 0;     // mean process CPU time per frame
    double renderMs = 0;  // median time inside GraphicsEngine::Render
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `frames` frames (after a warm-up) of: optional Render, glFinish, swap.
Timing Measure(SDL_Window* window, int frames, bool drawScene) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> wall;
    std::vector<double> render;
    GraphicsEngine& engine = GraphicsEngine::Get();
    double cpuStart = 0;
    for (int i = -20; i < frames; ++i) {
        if (i == 0) {
            cpuStart = ProcessCpuSeconds();
        }
        const auto start = Clock::now();
        if (drawScene) {
            engine.Render();
        } else {
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        const auto submitted = Clock::now();
        glFinish();
        SDL_GL_SwapWindow(window);
        const auto end = Clock::now();
        if (i >= 0) {
            wall.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            render.push_back(std::chrono::duration<double, std::milli>(submitted - start).count());
        }
    }
    const double cpu = (ProcessCpuSeconds() - cpuStart) * 1000.0 / frames;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(wall), cpu, median(render)};
}

void WriteTexture(const std::string& name, int w, int h, std::uint8_t alpha) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 255 / w),
                                         static_cast<std::uint8_t>(y * 255 / h), 40,
                                         (x + y) % 3 == 0 ? std::uint8_t{0} : alpha});
        }
    }
    WriteTextureFile(name, w, h, pixels);
}

float Random(float low, float high) {
    return low + RandFraction() * (high - low);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "crow_render_bench";
    std::filesystem::create_directories(data);
    std::filesystem::current_path(data);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_Window* window = SDL_CreateWindow("render bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "no GL window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    GraphicsEngine& engine = GraphicsEngine::Get();
    if (!engine.Init(1024, 768)) {
        std::fprintf(stderr, "GraphicsEngine::Init failed\n");
        return 1;
    }

    // Textures of the game's sizes: sky strip, town pieces, crow and feather sheets, UI plates.
    WriteTexture("Graphics/BenchSky.png", 2, 768, 255);
    WriteTexture("Graphics/BenchTown0.png", 1024, 768, 255);
    WriteTexture("Graphics/BenchTown1.png", 1024, 768, 255);
    WriteTexture("Graphics/BenchCrow.png", 128, 132, 255);
    WriteTexture("Graphics/BenchFeather.png", 128, 48, 255);
    WriteTexture("Graphics/BenchButtons.png", 384, 512, 255);
    WriteTexture("Graphics/BenchDigits.png", 240, 38, 255);

    SeedRand(7);
    std::vector<std::unique_ptr<DrawableObject>> scene;
    auto add = [&scene](const char16_t* texture, std::uint32_t layer, float x, float y, float w,
                        float h, Rect rect) {
        auto object = std::make_unique<DrawableObject>(texture, layer, x, y);
        object->SetSize(w, h);
        object->SetTextureRect(rect);
        scene.push_back(std::move(object));
        return scene.back().get();
    };
    add(u"Graphics/BenchSky.png", 1, 0, 0, 1024, 768, {0, 0, 2, 768});
    add(u"Graphics/BenchTown0.png", 10, -300, 0, 1022, 768, {1, 0, 1022, 768});
    add(u"Graphics/BenchTown1.png", 10, 722, 0, 1022, 768, {1, 0, 1022, 768});
    for (int i = 0; i < 250; ++i) {
        DrawableObject* crow = add(u"Graphics/BenchCrow.png", 12, Random(0, 1024), Random(0, 700),
                                   38, 56, {38.0f * (i % 3), 0, i % 2 ? 38.0f : -38.0f, 56});
        crow->SetCentered(true);
        crow->SetScale(Random(0.5f, 1.5f));
        crow->SetRotation(Random(0, 360));
    }
    for (int i = 0; i < 1000; ++i) {
        DrawableObject* feather =
            add(u"Graphics/BenchFeather.png", 23, Random(0, 1024), Random(0, 768), 32, 16,
                {32.0f * (i % 4), 16.0f * (i % 3), 32, 16});
        feather->SetCentered(true);
        feather->SetRotation(Random(0, 360));
        feather->SetAlpha(Random(0.3f, 1.0f));
    }
    for (int i = 0; i < 60; ++i) {
        const bool digit = i % 2 == 0;
        add(digit ? u"Graphics/BenchDigits.png" : u"Graphics/BenchButtons.png", digit ? 50 : 20,
            Random(0, 900), Random(0, 700), digit ? 24.0f : 192.0f, digit ? 38.0f : 64.0f,
            digit ? Rect{24.0f * (i % 10), 0, 24, 38} : Rect{0, 64.0f * (i % 7), 192, 64});
    }
    if (engine.textureLoadFailed) {
        std::fprintf(stderr, "a bench texture failed to load\n");
        return 1;
    }

    const Timing empty = Measure(window, frames, false);
    const Timing busy = Measure(window, frames, true);
    // The same frame split in two: the three full-screen layers alone, the small sprites alone.
    for (std::size_t i = 3; i < scene.size(); ++i) {
        scene[i]->Hide();
    }
    const Timing fullScreen = Measure(window, frames, true);
    for (std::size_t i = 0; i < scene.size(); ++i) {
        if (i < 3) {
            scene[i]->Hide();
        } else {
            scene[i]->Show();
        }
    }
    const Timing small = Measure(window, frames, true);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("render bench: %d frames each, 1024x768, LP_NUM_THREADS=%s, %s\n", frames,
                threads ? threads : "(unset)",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("empty frame (clear + swap):        wall %7.3f ms  cpu %7.3f ms\n", empty.wallMs,
                empty.cpuMs);
    std::printf(
        "worst case (%zu sprites):         wall %7.3f ms  cpu %7.3f ms  in Render %6.3f ms\n",
        scene.size(), busy.wallMs, busy.cpuMs, busy.renderMs);
    std::printf(
        "  of which 3 full-screen layers:  wall %7.3f ms  cpu %7.3f ms  in Render %6.3f ms\n",
        fullScreen.wallMs, fullScreen.cpuMs, fullScreen.renderMs);
    std::printf(
        "  of which %zu small sprites:    wall %7.3f ms  cpu %7.3f ms  in Render %6.3f ms\n",
        scene.size() - 3, small.wallMs, small.cpuMs, small.renderMs);
    std::printf("ratio worst / empty:               wall %7.2f     cpu %7.2f\n",
                busy.wallMs / empty.wallMs, busy.cpuMs / empty.cpuMs);
    std::printf("budget 16.7 ms: worst case uses %.0f%% (wall)\n", busy.wallMs / 16.7 * 100.0);
    scene.clear();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
