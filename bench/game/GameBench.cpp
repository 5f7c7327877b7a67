// Measures the real game's frame under a script: the CPU time of Game::Update (the main thread's
// logic), of GraphicsEngine::Render up to glFinish (the whole process, so the software
// rasteriser's threads count) and of presenting, against an empty frame (clear, finish, swap) in
// the same run. Prints milliseconds per frame and the ratio to the empty frame, and the median,
// 99th percentile and worst wall time of the whole frame. The game runs in its 1024x768 window
// with unpaced frames, whatever its own settings would choose.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "BenchScripts.h"
#include "app/InputManager.h"
#include "app/Platform.h"
#include "e2e/ScriptedRun.h"
#include "engine/GraphicsEngine.h"
#include "game/Game.h"

namespace {

constexpr int kWarmUpFrames = 30;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Time taken by one part of a frame: main-thread CPU, whole-process CPU and wall clock.
struct Span {
    double thread = 0;
    double process = 0;
    double wall = 0;
};

class Stopwatch {
public:
    Stopwatch() { Restart(); }
    void Restart() {
        thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        wall = WallSeconds();
    }
    // The span since the last restart, and a restart.
    Span Lap() {
        const Span span{CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread,
                        CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process, WallSeconds() - wall};
        Restart();
        return span;
    }

private:
    double thread = 0;
    double process = 0;
    double wall = 0;
};

// Per-frame spans of one part, summarised in milliseconds.
struct Part {
    std::vector<Span> spans;

    double MeanThreadMs() const { return Mean(&Span::thread); }
    double MeanProcessMs() const { return Mean(&Span::process); }
    double MedianWallMs() const { return WallPercentileMs(50); }
    // The wall time that `percent` per cent of the frames take at most (100: the worst frame).
    double WallPercentileMs(int percent) const {
        std::vector<double> wall;
        for (const Span& span : spans) {
            wall.push_back(span.wall);
        }
        if (wall.empty()) {
            return 0;
        }
        const std::size_t at = std::min(wall.size() - 1, wall.size() * percent / 100);
        std::nth_element(wall.begin(), wall.begin() + static_cast<std::ptrdiff_t>(at), wall.end());
        return wall[at] * 1000.0;
    }

private:
    double Mean(double Span::*field) const {
        double sum = 0;
        for (const Span& span : spans) {
            sum += span.*field;
        }
        return spans.empty() ? 0 : sum * 1000.0 / static_cast<double>(spans.size());
    }
};

struct FrameParts {
    Part update;
    Part render;
    Part present;
    Part whole;
};

// The main loop's frame spelled out, so that each part is timed: dispatch, update, render (with
// glFinish, so the drawing is done inside the span), input bookkeeping, present. False when the
// game ended.
bool MeasuredFrame(ScriptedRun& run, float dt, FrameParts* parts) {
    if (!run.DispatchInput()) {
        return false;
    }
    Stopwatch frame;
    Stopwatch part;
    const bool running = Game::Get().Update(dt);
    const Span update = part.Lap();
    if (!running) {
        return false;
    }
    GraphicsEngine::Get().Render();
    glFinish();
    const Span render = part.Lap();
    InputManager::Get().EndFrame();
    Platform::Present();
    const Span present = part.Lap();
    if (parts != nullptr) {
        parts->update.spans.push_back(update);
        parts->render.spans.push_back(render);
        parts->present.spans.push_back(present);
        parts->whole.spans.push_back(frame.Lap());
    }
    return true;
}

Part MeasureEmptyFrames(int frames) {
    Part empty;
    for (int i = -kWarmUpFrames; i < frames; ++i) {
        Stopwatch watch;
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        Platform::Present();
        const Span span = watch.Lap();
        if (i >= 0) {
            empty.spans.push_back(span);
        }
    }
    return empty;
}

void PrintRow(const char* label, double cpuMs, double wallMs, double emptyCpuMs,
              double emptyWallMs) {
    std::printf("%-26s %9.3f %9.3f %9.2f %9.2f\n", label, cpuMs, wallMs, cpuMs / emptyCpuMs,
                wallMs / emptyWallMs);
}

int Usage() {
    std::fprintf(stderr, "usage: game_bench [script] [frames]   (game_bench --list)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<BenchScript>& scripts = BenchScripts();
    if (argc > 1 && std::string(argv[1]) == "--list") {
        for (const BenchScript& script : scripts) {
            std::printf("%-24s %s (%d frames)\n", script.name.c_str(), script.description.c_str(),
                        script.frames);
        }
        return 0;
    }
    const BenchScript* script = &scripts.front();
    if (argc > 1) {
        script = nullptr;
        for (const BenchScript& candidate : scripts) {
            if (candidate.name == argv[1]) {
                script = &candidate;
            }
        }
        if (script == nullptr) {
            std::fprintf(stderr, "no script named %s\n", argv[1]);
            return Usage();
        }
    }
    const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : script->frames;
    if (argc > 3) {
        return Usage();
    }

    ScriptedRunOptions options;
    options.windowed = true;
    ScriptedRun run(options);
    if (!run.Start()) {
        std::fprintf(stderr, "the game did not start: %s\n", run.Failure().c_str());
        return 1;
    }
    // Swaps that return at once, so that each frame takes what it costs (where the driver would
    // wait for the refresh otherwise).
    Platform::SetVsync(false);
    if (!script->prepare(run)) {
        std::fprintf(stderr, "script %s could not reach its scene\n", script->name.c_str());
        return 1;
    }

    const float dt = ScriptedRun::kFrameTime;
    FrameParts parts;
    int measured = 0;
    for (int i = -kWarmUpFrames; i < frames; ++i) {
        const int index = i + kWarmUpFrames;
        if (!script->frame(run, index)) {
            break;
        }
        if (!MeasuredFrame(run, dt, i >= 0 ? &parts : nullptr)) {
            std::fprintf(stderr, "the game ended after %d measured frames\n", measured);
            break;
        }
        measured += i >= 0 ? 1 : 0;
    }
    if (measured == 0) {
        std::fprintf(stderr, "no frame measured\n");
        return 1;
    }
    const Part empty = MeasureEmptyFrames(measured);

    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("game bench: script %s (%s)\n", script->name.c_str(), script->description.c_str());
    std::printf("%d frames of %.4f s, LP_NUM_THREADS=%s, %s\n", measured, dt,
                threads != nullptr ? threads : "(unset: quote no figures)",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("%-26s %9s %9s %9s %9s\n", "ms per frame", "cpu", "wall", "cpu/empty",
                "wall/empty");
    const double emptyCpu = empty.MeanProcessMs();
    const double emptyWall = empty.MedianWallMs();
    PrintRow("update (main thread)", parts.update.MeanThreadMs(), parts.update.MedianWallMs(),
             emptyCpu, emptyWall);
    PrintRow("render + glFinish", parts.render.MeanProcessMs(), parts.render.MedianWallMs(),
             emptyCpu, emptyWall);
    PrintRow("present", parts.present.MeanProcessMs(), parts.present.MedianWallMs(), emptyCpu,
             emptyWall);
    PrintRow("whole frame", parts.whole.MeanProcessMs(), parts.whole.MedianWallMs(), emptyCpu,
             emptyWall);
    PrintRow("empty frame (clear, swap)", emptyCpu, emptyWall, emptyCpu, emptyWall);
    std::printf("cpu: update is main-thread time; the other rows are the whole process's\n");
    std::printf(
        "whole frame, wall: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (%s "
        "16.7 ms)\n",
        parts.whole.MedianWallMs(), parts.whole.WallPercentileMs(99),
        parts.whole.WallPercentileMs(100),
        parts.whole.WallPercentileMs(99) <= 16.7 ? "99th percentile within"
                                                 : "99th percentile over");
    return run.Finish();
}
