#pragma once

#include <string>

// Whether the command line selects windowed mode: only the exact string "-windowed" does.
bool IsWindowedCommandLine(const std::string& commandLine);

// Starts the game (window, context, sound, textures, the shared scene), runs the main loop until
// the window is closed or no screen is left, and shuts down. Returns the process exit code: 0
// after a normal end, 1 when a start-up step failed.
int RunGame(const std::string& commandLine);
