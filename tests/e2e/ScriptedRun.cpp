#include "e2e/ScriptedRun.h"

#include <GL/gl.h>
#include <dlfcn.h>
#include <link.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/Platform.h"
#include "app/Random.h"
#include "app/WindowMessage.h"
#include "engine/GraphicsEngine.h"
#include "engine/SoundManager.h"
#include "game/Game.h"
#include "game/Startup.h"
#include "game/WindowProcedure.h"

#ifndef CROW_DATA_DIR
#error "CROW_DATA_DIR must name the built data folder"
#endif

namespace {

// The seed the run hands to each new game.
std::uint64_t scriptedGameSeed = 1;

// The game's singletons allow one start-up per process.
bool gameStartedInProcess = false;
// A close request from the window system (the window closed, SIGTERM) seen while draining.
bool realCloseRequested = false;

// Takes the window system's events: input is dropped (the script alone drives the game, and a
// pointer the X server happens to place over the window must not move the cursor), a close
// request goes through the window procedure as in the real loop and ends the run.
void DropRealInput(std::uint32_t code, std::uint64_t first, std::uint64_t second) {
    if (code == kMsgDestroy) {
        WindowProcedure(code, first, second);
        realCloseRequested = true;
    }
}

// Keeps the loaded OpenGL driver (Mesa's *_dri.so) in memory until the process ends. The driver
// holds allocations in its own globals; when the shutdown unloads it, the leak checker finds
// them unreferenced and cannot even name their module, so every sanitizer run would fail on
// memory that is the driver's, not ours.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name;
            if (name.ends_with("_dri.so")) {
                // The handle is never closed, on purpose.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

ScriptedRun::ScriptedRun(ScriptedRunOptions runOptions) : options(std::move(runOptions)) {
    std::error_code error;
    startDir = std::filesystem::current_path(error);
    PrepareWorkDir();
}

ScriptedRun::~ScriptedRun() {
    Finish();
    std::error_code error;
    if (!startDir.empty()) {
        std::filesystem::current_path(startDir, error);
    }
    if (!workDir.empty()) {
        if (keepWorkDir) {
            std::fprintf(stderr, "scripted run: working folder kept at %s\n", workDir.c_str());
        } else {
            std::filesystem::remove_all(workDir, error);
        }
    }
}

void ScriptedRun::PrepareWorkDir() {
    const std::filesystem::path data = CROW_DATA_DIR;
    std::error_code error;
    if (!std::filesystem::is_directory(data / "Graphics", error) ||
        !std::filesystem::is_directory(data / "Sounds", error)) {
        failure = "no data folder at " + data.string() + " (build the assets target)";
        return;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "crow-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        failure = "cannot make a working folder from " + pattern;
        return;
    }
    workDir = pattern;
    // Links to the two read-only folders only: the game writes HighScores.bin into Source/, and
    // each run must start from (and leave behind) its own.
    const std::filesystem::path source = workDir / "Source";
    std::filesystem::create_directory(source, error);
    if (!error) {
        std::filesystem::create_directory_symlink(data / "Graphics", source / "Graphics", error);
    }
    if (!error) {
        std::filesystem::create_directory_symlink(data / "Sounds", source / "Sounds", error);
    }
    if (error) {
        failure = "cannot link the data folder into " + source.string() + ": " + error.message();
        return;
    }
}

void ScriptedRun::ConfigureSound() {
    if (options.sound == SoundOutput::Wave) {
        // The drivers list of the config file must win, so nothing may name a driver directly.
        const std::filesystem::path config = workDir / "alsoft.conf";
        std::ofstream file(config);
        file << "[general]\ndrivers = wave\nsample-type = int16\n\n[wave]\nfile = "
             << WavePath().string() << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");
    } else {
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("ALSOFT_CONF");
    }
}

bool ScriptedRun::Start() {
    if (started) {
        failure = "Start called twice";
        return false;
    }
    started = true;
    if (!failure.empty()) {
        return false;  // the working folder could not be made; failure says why
    }
    if (gameStartedInProcess) {
        failure = "the game was already started in this process (one run per process)";
        return false;
    }
    gameStartedInProcess = true;
    std::error_code error;
    std::filesystem::current_path(workDir, error);
    if (error) {
        failure = "cannot enter " + workDir.string() + ": " + error.message();
        return false;
    }
    // No run may wait for a person: message boxes become log lines.
    setenv("CROW_NO_MESSAGE_BOX", "1", 1);
    setenv("XDG_CONFIG_HOME", ConfigDir().c_str(), 1);
    setenv("XDG_DATA_HOME", DataHomeDir().c_str(), 1);
    if (!options.settings.empty()) {
        std::filesystem::create_directories(SettingsPath().parent_path(), error);
        std::ofstream(SettingsPath(), std::ios::binary) << options.settings;
    }
    ConfigureSound();

    int code = 1;
    if (!StartUp(options.windowed, code)) {
        exitCode = code;
        finished = true;
        failure = "start-up failed with exit code " + std::to_string(code);
        for (const std::string& line : ErrorLogLines()) {
            failure += "\n  " + line;
        }
        return false;
    }
    PinGlDriver();
    SeedRand(options.seed);
    // Every game the script starts with New game is this seed's game.
    scriptedGameSeed = options.seed;
    SetGameSeedSourceForTesting([] { return scriptedGameSeed; });
    running = true;
    return true;
}

int ScriptedRun::Finish() {
    if (!started || finished) {
        return exitCode;
    }
    finished = true;
    running = false;
    exitCode = ShutDownGame(0);
    // The executable closes the sound device at exit; a test reads the capture before that.
    SoundManager::Get().Shutdown();
    return exitCode;
}

bool ScriptedRun::DispatchInput() {
    if (!running) {
        pending.clear();
        return false;
    }
    Platform::PumpMessages(DropRealInput);
    if (realCloseRequested) {
        running = false;
        pending.clear();
        return false;
    }
    std::vector<Message> messages;
    messages.swap(pending);
    for (const Message& message : messages) {
        WindowProcedure(message.code, message.first, message.second);
        if (message.code == kMsgDestroy) {
            // The destroy posts the quit, which the loop takes out before any further frame.
            running = false;
            return false;
        }
    }
    return true;
}

bool ScriptedRun::Step(float dt) {
    if (!DispatchInput()) {
        return false;
    }
    running = RunFrame(dt);
    ++frames;
    elapsed += dt;
    return running;
}

bool ScriptedRun::RunFor(float seconds, float dt) {
    // Whole frames; the small allowance keeps 1.0 s at 1/60 s from becoming 61 frames.
    const long count = std::lround(std::ceil(seconds / dt - 1e-4));
    for (long i = 0; i < count; ++i) {
        if (!Step(dt)) {
            return false;
        }
    }
    return running;
}

bool ScriptedRun::RunUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
    if (running && done()) {
        return true;
    }
    const long limit = std::lround(std::ceil(maxSeconds / dt - 1e-4));
    for (long i = 0; i < limit; ++i) {
        if (!Step(dt)) {
            return false;
        }
        if (done()) {
            return true;
        }
    }
    return false;
}

void ScriptedRun::Queue(std::uint32_t code, std::uint64_t first, std::uint64_t second) {
    pending.push_back({code, first, second});
}

void ScriptedRun::MouseMove(int x, int y) {
    mouseX = x;
    mouseY = y;
    Queue(kMsgMouseMove, 0, PackMousePosition(x, y));
}

void ScriptedRun::LeftDown() {
    Queue(kMsgLeftButtonDown, 0, PackMousePosition(mouseX, mouseY));
}

void ScriptedRun::LeftUp() {
    Queue(kMsgLeftButtonUp, 0, PackMousePosition(mouseX, mouseY));
}

void ScriptedRun::RightDown() {
    Queue(kMsgRightButtonDown, 0, PackMousePosition(mouseX, mouseY));
}

void ScriptedRun::RightUp() {
    Queue(kMsgRightButtonUp, 0, PackMousePosition(mouseX, mouseY));
}

bool ScriptedRun::Click(int x, int y) {
    MouseMove(x, y);
    LeftDown();
    if (!Step()) {
        return false;
    }
    LeftUp();
    return Step();
}

void ScriptedRun::Key(std::uint32_t code) {
    Queue(kMsgKeyDown, code, 0);
    if (code == kKeyBackspace || code == kKeyEnter) {
        Queue(kMsgChar, code, 0);
    }
}

void ScriptedRun::Type(const std::u16string& text) {
    for (char16_t unit : text) {
        Queue(kMsgChar, unit, 0);
    }
}

void ScriptedRun::Close() {
    Queue(kMsgDestroy, 0, 0);
}

void ScriptedRun::LoseFocus() {
    Queue(kMsgFocusLost, 0, 0);
}

const RgbaImage& ScriptedRun::Capture() const {
    if (!started || finished) {
        capture = {};
        return capture;
    }
    if (captureFrame == frames) {
        return capture;
    }
    // The presented frame is not readable on every platform (Mesa's software path under Xvfb
    // never fills the front buffer), so the scene is drawn again into the back buffer and read
    // before anything is presented. Rendering has no side effects and nothing that is drawn
    // changes after a frame's Render, so this is the frame the player saw.
    GraphicsEngine::Get().Render();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows count from the bottom; images from the top.
    capture.width = kWidth;
    capture.height = kHeight;
    capture.pixels.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y) {
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * stride), stride,
                    capture.pixels.begin() + static_cast<std::ptrdiff_t>(y * stride));
    }
    captureFrame = frames;
    return capture;
}

Rgba ScriptedRun::PixelAt(int x, int y) const {
    return Capture().At(x, y);
}

bool ScriptedRun::SaveScreenshot(const std::string& path) const {
    std::filesystem::path target = path;
    if (target.is_relative()) {
        target = startDir / target;
    }
    return WritePngFile(target.string(), Capture());
}

State* ScriptedRun::CurrentScreen() const {
    if (!started || finished) {
        return nullptr;
    }
    return Game::Get().GetStateManager().GetCurrent();
}

std::vector<std::string> ScriptedRun::ErrorLogLines() const {
    std::vector<std::string> lines;
    if (workDir.empty()) {
        return lines;
    }
    std::ifstream file(workDir / "ErrorLog.txt", std::ios::binary);
    // Logged lines carry the separator byte 0xBB after their time stamp; banner lines do not.
    for (std::string line; std::getline(file, line);) {
        if (line.find('\xBB') != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}
