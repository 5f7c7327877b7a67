#pragma once

#include <cstdint>

#include "app/FrameDamage.h"
#include "app/Letterbox.h"

// The window, the OpenGL context, the message queue and the frame counter, over SDL2. This is the
// only code that talks to SDL; it turns SDL's events into the game's window messages
// (app/WindowMessage.h) and hands them, in order, to the window procedure.
namespace Platform {

// Window procedure: receives every message (code, first parameter, second parameter).
using WindowProc = void (*)(std::uint32_t code, std::uint64_t first, std::uint64_t second);

// Creates the game window with its OpenGL context: windowed, a captioned window whose 1024x768
// client area starts at (50, 50); otherwise a borderless window over the whole desktop at the
// display's own resolution (the display mode is never switched). When the window system refuses
// full screen, that is logged and the game plays in the captioned window. Hides the system
// pointer. Every failure writes its line to the error log (and standard error) and returns false.
bool CreateGameWindow(bool windowed);

// Gives the window an icon for the window system's title bar, task bar and switcher: straight
// RGBA bytes, top row first. False when there is no window or the pixels cannot be handed over.
bool SetWindowIcon(int width, int height, const unsigned char* rgba);

// Takes every pending event out of the queue and dispatches the messages it makes. Returns false
// as soon as the quit message is taken out (the rest of the queue is left). Mouse positions are
// game pixels: the picture is scaled into the window (Viewport), and positions are mapped back.
// While the right button is held the pointer cannot leave the window.
bool PumpMessages(WindowProc proc);

// Where the 1024x768 picture goes in the window: scaled to fit, aspect kept, centred, in
// drawable pixels from the bottom-left corner. Present paints the bars around it black.
PixelRect Viewport();

// Posts the quit message; the next message taken out of the queue is the quit.
void PostQuit();

// The high-resolution monotonic counter and its ticks per second.
std::uint64_t Counter();
std::uint64_t CounterFrequency();
// Sleeps for that many counter ticks.
void Sleep(std::uint64_t ticks);

// Asks for buffer swaps that wait for the display's refresh (on) or that return at once (off);
// false when the driver cannot do it.
bool SetVsync(bool on);
// The refresh rate of the window's display in Hz; 0 when unknown.
int RefreshRate();

// Paints the bars beside the picture black and presents the frame drawn into the back buffer.
void Present();
// Presents what the frame changed. Where the driver can copy a rectangle of the back buffer to
// the window (GLX_MESA_copy_sub_buffer) and its swap cannot wait for the refresh (no vsync, as
// with the software rasterisers), the frame is never swapped: the changed rectangles are
// copied, a whole frame is copied whole with its bars, and the back buffer keeps the frame for
// the next one to draw over. Otherwise a frame that changed anything is swapped whole and one
// that changed nothing is not presented.
void Present(const FrameDamage& damage);
// Whether frames are presented by copying rectangles, so that the back buffer keeps the last
// frame (known once the window exists).
bool PresentsParts();
// Whether the last Present waited for the display's refresh (a buffer swap with vsync on); a
// frame that did not must be paced by the main loop.
bool PresentWaitedForRefresh();
// Whether the window's contents were lost or its size changed since the last call (it was
// exposed, shown, restored or resized): the next frame must be drawn and presented whole.
bool TakeRepaintRequest();

// Releases the OpenGL context and closes the window.
void Shutdown();

}  // namespace Platform
