#pragma once

#include <cstdint>

// The window, the OpenGL context, the message queue and the frame counter, over SDL2. This is the
// only code that talks to SDL; it turns SDL's events into the game's window messages
// (app/WindowMessage.h) and hands them, in order, to the window procedure.
namespace Platform {

// Window procedure: receives every message (code, first parameter, second parameter).
using WindowProc = void (*)(std::uint32_t code, std::uint64_t first, std::uint64_t second);

// Creates the 1024x768 game window with its OpenGL context: windowed, a captioned window whose
// client area starts at (50, 50); otherwise borderless full screen with the display switched to
// 1024x768 at 32 bits. Hides the system pointer. Every failure writes its line to the error log
// (and standard error) and returns false.
bool CreateGameWindow(bool windowed);

// Takes every pending event out of the queue and dispatches the messages it makes. Returns false
// as soon as the quit message is taken out (the rest of the queue is left).
bool PumpMessages(WindowProc proc);

// Posts the quit message; the next message taken out of the queue is the quit.
void PostQuit();

// The high-resolution monotonic counter and its ticks per second.
std::uint64_t Counter();
std::uint64_t CounterFrequency();

// Presents the frame drawn into the back buffer.
void Present();

// Releases the OpenGL context and closes the window.
void Shutdown();

}  // namespace Platform
