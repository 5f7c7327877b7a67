// CPU used per second of wall time by the real game, with its frames paced to the display and
// unpaced, in two scenes that hold still: the menu at rest and a round whose whole flock waits
// for the first shot. In the 1024x768 window, or with --fullscreen in full screen on the display
// DISPLAY names (an Xvfb of 1920x1080 for the figures the README quotes). Frames run as the game's
// main loop runs them (their time taken from the clock). Paced and unpaced spans alternate over the
// same scene, so both see the same game. The CPU time is the whole process's (getrusage), so the
// software rasteriser's threads count.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchScripts.h"
#include "app/FrameLoop.h"
#include "app/FramePacer.h"
#include "app/Platform.h"
#include "e2e/ScriptedRun.h"
#include "game/Startup.h"

namespace {

constexpr double kSpanSeconds = 0.5;

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Tally {
    double cpu = 0.0;
    double wall = 0.0;
    long frames = 0;
};

// Runs the scene's frames for `seconds` of wall time through the game's frame loop, paced as the
// game paces them (the buffer swap's wait for the refresh where the driver has it and the frame
// was swapped, a sleep until the next refresh otherwise) or not at all. False when the game or the
// scene ended.
bool RunSpan(ScriptedRun& run, const BenchScript& script, int& index, bool paced, Tally& tally) {
    const double end = WallSeconds() + kSpanSeconds;
    bool going = true;
    long frames = 0;
    FrameLoopHooks hooks;
    hooks.pumpMessages = [&] {
        if (WallSeconds() >= end) {
            return false;
        }
        going = script.frame(run, index++) && run.DispatchInput();
        return going;
    };
    hooks.frame = [&](float dt) {
        ++frames;
        going = RunFrame(dt);
        return going;
    };
    hooks.waitedForRefresh = Platform::PresentWaitedForRefresh;
    hooks.counter = Platform::Counter;
    hooks.frequency = Platform::CounterFrequency();

    Platform::SetVsync(paced && !Platform::PresentsParts());
    const double cpuStart = ProcessCpuSeconds();
    const double wallStart = WallSeconds();
    if (paced) {
        FramePacer pacer(Platform::Counter, hooks.frequency, Platform::RefreshRate(),
                         Platform::Sleep);
        RunFrameLoop(hooks, &pacer);
    } else {
        RunFrameLoop(hooks, nullptr);
    }
    tally.cpu += ProcessCpuSeconds() - cpuStart;
    tally.wall += WallSeconds() - wallStart;
    tally.frames += frames;
    return going;
}

const BenchScript* FindScript(const std::string& name) {
    for (const BenchScript& script : BenchScripts()) {
        if (script.name == name) {
            return &script;
        }
    }
    return nullptr;
}

void PrintRow(const char* scene, const char* way, const Tally& tally) {
    std::printf("%-20s %-9s %8.2f %8.1f %8.1f\n", scene, way, tally.cpu / tally.wall,
                static_cast<double>(tally.frames) / tally.wall, tally.wall);
}

}  // namespace

int main(int argc, char** argv) {
    bool fullScreen = false;
    double seconds = 6.0;
    bool usage = false;
    int given = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--fullscreen") {
            fullScreen = true;
        } else if (given++ == 0) {
            seconds = std::atof(argv[i]);
        } else {
            usage = true;
        }
    }
    if (usage || seconds <= 0.0) {
        std::fprintf(stderr,
                     "usage: pacing_bench [--fullscreen] [seconds of each way in each scene]\n");
        return 2;
    }
    ScriptedRunOptions options;
    options.windowed = !fullScreen;
    ScriptedRun run(options);
    if (!run.Start()) {
        std::fprintf(stderr, "the game did not start: %s\n", run.Failure().c_str());
        return 1;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    const bool parts = Platform::PresentsParts();
    const bool vsync = !parts && Platform::SetVsync(true);
    std::printf(
        "pacing bench: LP_NUM_THREADS=%s, display refresh %d Hz (0: unknown, 60 used), "
        "paced by %s; frames presented %s\n",
        threads != nullptr ? threads : "(unset: quote no figures)", Platform::RefreshRate(),
        vsync ? "the buffer swap (vsync)" : "sleeping until the next refresh",
        parts ? "by copying what changed" : "by swapping whole changed frames");

    for (const char* name : {"idle-first-screen", "round-perched"}) {
        const BenchScript* script = FindScript(name);
        if (script == nullptr || !script->prepare(run)) {
            std::fprintf(stderr, "script %s could not reach its scene\n", name);
            return 1;
        }
        if (name == std::string("idle-first-screen")) {
            // Measured once the window has its final size (full screen may arrive late).
            const PixelRect picture = Platform::Viewport();
            std::printf("%s: the picture %dx%d at (%d, %d)\n",
                        fullScreen ? "full screen" : "window", picture.width, picture.height,
                        picture.x, picture.y);
            std::printf("%-20s %-9s %8s %8s %8s\n", "scene", "frames", "cores", "fps", "wall s");
        }
        Tally paced;
        Tally unpaced;
        int index = 0;
        bool going = true;
        while (going && (paced.wall < seconds || unpaced.wall < seconds)) {
            going = RunSpan(run, *script, index, false, unpaced) &&
                    RunSpan(run, *script, index, true, paced);
        }
        if (!going) {
            std::fprintf(stderr, "the scene %s ended while it was measured\n", name);
            return 1;
        }
        PrintRow(name, "unpaced", unpaced);
        PrintRow(name, "paced", paced);
    }
    std::printf("cores: CPU seconds of the whole process per wall second\n");
    return run.Finish();
}
