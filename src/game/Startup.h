#pragma once

#include <string>

// Whether the command line selects windowed mode: only the exact string "-windowed" does.
bool IsWindowedCommandLine(const std::string& commandLine);

// Registers the four flip-book sequences of the game in the animation table (start-up does it).
void RegisterStartupSequences();

// Start-up in the game's order: window and context, sound and the start-up sounds, the frame
// sequences, the graphics engine, the start-up textures and the shared scene. On failure it has
// logged why, stores the exit code and returns false.
bool StartUp(bool windowed, int& exitCode);

// One frame after the messages were dispatched: game logic with frame time dt, rendering what
// changed into the window's current viewport (everything after the window lost its contents),
// the end of the frame's input bookkeeping and presenting what was drawn. The game logic runs
// every frame, whether or not anything is drawn. It may wait for the display only in the buffer
// swap (Platform::PresentWaitedForRefresh); the main loop paces the frames. False when the game
// has ended.
bool RunFrame(float dt);

// Tears the scene down while the context exists, then releases the context and the window.
// Returns exitCode.
int ShutDownGame(int exitCode);

// Starts the game (window, context, sound, textures, the shared scene), runs the main loop (one
// frame per display refresh) until the window is closed or no screen is left, and shuts down.
// Returns the process exit code: 0 after a normal end, 1 when a start-up step failed.
int RunGame(const std::string& commandLine);
