#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/RgbaImage.h"

class State;

// Where the run's sound goes (OpenAL Soft's outputs, chosen through its environment settings).
enum class SoundOutput {
    Null,  // plays into nothing: sound is incidental to the test
    Wave,  // everything played is written to WavePath(), finished when the run ends
};

struct ScriptedRunOptions {
    SoundOutput sound = SoundOutput::Null;
    // The seed of every game the script starts with New game (in play, the system's random source
    // gives it), so that a script replays the same game; the main thread's random generator is
    // also reseeded with it once start-up is done (start-up itself seeds it with the clock).
    unsigned int seed = 1;
    bool windowed = true;
    // The text of a settings file left by an earlier run, put in place before the start; empty:
    // there is none (the run's settings folder starts out missing).
    std::string settings;
};

// Runs the real game as the executable does (window and GL context, sounds, textures, the shared
// scene and first screen) in a fresh working folder whose Source/ holds links to the built data,
// and advances it with a fixed frame time. Each frame hands the scripted window messages queued
// since the last frame, in order, to the real window procedure, then runs the main loop's frame
// (update, render, input bookkeeping, present). Real events from the window system are drained
// every frame but not dispatched, so that only the script moves the pointer; a real close request
// still ends the run.
//
// One run per process: the game's singletons and its GL textures outlive a run, so a second
// Start fails.
class ScriptedRun {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // Makes the working folder (Source/Graphics and Source/Sounds link to the built data); files
    // a test puts under WorkDir() before Start are what the game finds.
    explicit ScriptedRun(ScriptedRunOptions options = {});
    // Finishes a run still going, returns to the first working directory and deletes the
    // working folder unless KeepWorkDir was called.
    ~ScriptedRun();
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    // Enters the working folder and runs the game's start-up. False when it failed; Failure()
    // says why (and ErrorLogLines() what the game logged).
    bool Start();
    // Shuts the game down as the executable does after its loop, then closes the sound device
    // so that a wave capture is complete. Returns the exit code; later calls return it again.
    int Finish();

    // --- Frames. Each returns false once the run has ended (the game left its loop, the window
    // was closed, or the run never started).

    // One frame of dt seconds.
    bool Step(float dt = kFrameTime);
    // Frames of dt until `seconds` of game time have passed (rounded up to whole frames).
    bool RunFor(float seconds, float dt = kFrameTime);
    // Frames of dt until `done` holds (checked before the first frame and after each), at most
    // maxSeconds of game time. False on time-out or when the run ends first.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds, float dt = kFrameTime);

    // --- Input, queued for the next frame in call order. Mouse positions are client pixels.

    void MouseMove(int x, int y);
    // Buttons at the last scripted mouse position.
    void LeftDown();
    void LeftUp();
    void RightDown();
    void RightUp();
    // A press and release as a player makes it: move and press in one frame, release in the
    // next, and one more frame so the release is seen. Runs the two frames itself.
    bool Click(int x, int y);
    // A key press: the key-down message and, for Backspace and Enter, the character message the
    // window system adds (as the platform layer does).
    void Key(std::uint32_t code);
    // One character message per UTF-16 code unit.
    void Type(const std::u16string& text);
    // The window's destroy message: the game quits before running another frame.
    void Close();
    // The message the window gets when another window takes the keyboard.
    void LoseFocus();

    // Drains the window system's queue and dispatches this frame's scripted messages. Step does
    // this first; a caller that runs a frame's parts itself (the benchmark) calls it instead.
    // False when the run has ended.
    bool DispatchInput();

    // --- What the game shows: the frame last presented (before the first frame, the scene
    // start-up built). Empty / transparent black when the game is not running.

    // The whole frame, rows top first; valid until the next frame runs.
    const RgbaImage& Capture() const;
    // One pixel of Capture(), origin top-left.
    Rgba PixelAt(int x, int y) const;
    // Writes Capture() as a PNG. A relative path is taken from the directory the process started
    // in (the test's folder), so screenshots outlive the working folder.
    bool SaveScreenshot(const std::string& path) const;

    // --- State.

    bool IsRunning() const { return running; }
    // The current screen, or null when none is left.
    State* CurrentScreen() const;
    template <class Screen>
    Screen* CurrentScreenAs() const {
        return dynamic_cast<Screen*>(CurrentScreen());
    }
    int FrameCount() const { return frames; }
    // Game time run so far, the sum of the frame times.
    double Elapsed() const { return elapsed; }

    // The lines the game logged (the banner left out) in the working folder's ErrorLog.txt.
    std::vector<std::string> ErrorLogLines() const;
    const std::filesystem::path& WorkDir() const { return workDir; }
    // The folder the run's XDG_CONFIG_HOME names (WorkDir()/config), so that no run reads or
    // writes the player's own settings; and the settings file the game keeps under it.
    std::filesystem::path ConfigDir() const { return workDir / "config"; }
    std::filesystem::path SettingsPath() const {
        return ConfigDir() / "crow-of-tarnvik" / "settings";
    }
    // The folder the run's XDG_DATA_HOME names (WorkDir()/data), for the same reason; and the
    // queue of unsent games the game keeps under it.
    std::filesystem::path DataHomeDir() const { return workDir / "data"; }
    std::filesystem::path PendingScoresPath() const {
        return DataHomeDir() / "crow-of-tarnvik" / "pending-scores";
    }
    std::filesystem::path WavePath() const { return workDir / "out.wav"; }
    // Why Start failed or the working folder could not be made; empty otherwise.
    const std::string& Failure() const { return failure; }
    // Leaves the working folder in place after the run (for a failed test to be looked at).
    void KeepWorkDir() { keepWorkDir = true; }

private:
    struct Message {
        std::uint32_t code;
        std::uint64_t first;
        std::uint64_t second;
    };

    // Records in `failure` why the folder could not be made.
    void PrepareWorkDir();
    void ConfigureSound();
    void Queue(std::uint32_t code, std::uint64_t first, std::uint64_t second);

    ScriptedRunOptions options;
    std::filesystem::path startDir;
    std::filesystem::path workDir;
    std::vector<Message> pending;
    std::string failure;
    int mouseX = 0;
    int mouseY = 0;
    int frames = 0;
    double elapsed = 0.0;
    int exitCode = 0;
    bool started = false;
    bool running = false;
    bool finished = false;
    bool keepWorkDir = false;
    // The last capture and the frame count it was taken at.
    mutable RgbaImage capture;
    mutable int captureFrame = -1;
};
