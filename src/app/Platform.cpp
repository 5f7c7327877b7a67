#include "app/Platform.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/ErrorLog.h"
#include "app/Letterbox.h"
#include "app/WindowMessage.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kWindowedX = 50;
constexpr int kWindowedY = 50;
constexpr const char* kTitle = "Crow of Tarnvik";

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool quitPosted = false;
// Where the game's picture lies in the window as it is now.
Letterbox letterbox;
// The window's size in drawable pixels at the last measure.
int lastDrawableWidth = 0;
int lastDrawableHeight = 0;
// Set when the window's contents must be drawn and presented whole again.
bool repaintRequested = true;
// Whether buffer swaps wait for the refresh, and whether the last Present swapped.
bool vsyncOn = false;
bool lastPresentWaited = false;

// GLX_MESA_copy_sub_buffer's copy of a rectangle of the back buffer to the window, or null.
using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);
CopySubBuffer copySubBuffer = nullptr;

bool Fail(const std::string& line, bool withReason) {
    ErrorLog::Log(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (withReason) {
        const std::string reason = SDL_GetError();
        ErrorLog::Log(reason);
        std::fprintf(stderr, "%s\n", reason.c_str());
    }
    return false;
}

// Appends the UTF-16 code units of one UTF-8 encoded text to out.
void AppendUtf16(const char* utf8, std::u16string& out) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        std::uint32_t cp = 0;
        int extra = 0;
        if (*p < 0x80) {
            cp = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            ++p;  // a stray continuation byte: skip it
            continue;
        }
        ++p;
        bool valid = true;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        if (!valid) {
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
}

// Key codes as the window procedure expects them: Backspace 8, Enter 13, Escape 27, letters as
// their upper case, digits as themselves, plus and minus (main block or keypad) as '+' and '-';
// other keys keep SDL's code.
std::uint32_t KeyCode(SDL_Keycode key) {
    if (key == SDLK_BACKSPACE) {
        return kKeyBackspace;
    }
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        return kKeyEnter;
    }
    if (key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS) {
        return kKeyPlus;
    }
    if (key == SDLK_MINUS || key == SDLK_KP_MINUS) {
        return kKeyMinus;
    }
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<std::uint32_t>(key - SDLK_a + 'A');
    }
    return static_cast<std::uint32_t>(key);
}

// A mouse position in window points, packed as a game pixel.
std::uint64_t MousePosition(int x, int y) {
    int gameX = 0;
    int gameY = 0;
    letterbox.ToGame(x, y, gameX, gameY);
    return PackMousePosition(gameX, gameY);
}

// Measures the window again; a full-screen switch or a resize changes where the picture goes.
void RefreshLetterbox() {
    if (window == nullptr) {
        return;
    }
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    letterbox = Letterbox(windowWidth, windowHeight, drawableWidth, drawableHeight);
    if (drawableWidth != lastDrawableWidth || drawableHeight != lastDrawableHeight) {
        lastDrawableWidth = drawableWidth;
        lastDrawableHeight = drawableHeight;
        repaintRequested = true;
    }
}

// The copy of a rectangle of the back buffer to the window when the current GLX context's
// display offers it; null under other window systems (EGL, Wayland) and drivers without it.
CopySubBuffer FindCopySubBuffer() {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr || glXGetCurrentDrawable() == 0) {
        return nullptr;
    }
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extensions == nullptr) {
        return nullptr;
    }
    // A whole word of the space-separated list.
    const std::string list = std::string(" ") + extensions + " ";
    if (list.find(" GLX_MESA_copy_sub_buffer ") == std::string::npos) {
        return nullptr;
    }
    return reinterpret_cast<CopySubBuffer>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
}

// Copies a rectangle of the back buffer (drawable pixels from the bottom-left corner) to the
// window.
void CopyToWindow(const PixelRect& rect) {
    copySubBuffer(glXGetCurrentDisplay(), glXGetCurrentDrawable(), rect.x, rect.y, rect.width,
                  rect.height);
}

// Paints the bars beside the picture black in the back buffer.
void PaintBars() {
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (const PixelRect& bar : letterbox.Bars()) {
        if (bar.width > 0 && bar.height > 0) {
            glScissor(bar.x, bar.y, bar.width, bar.height);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

// While the right button is held (the view is being dragged) the pointer stays inside the
// window, so that a drag cannot carry it onto another monitor.
void ConfinePointer(bool confine) {
    SDL_SetWindowMouseGrab(window, confine ? SDL_TRUE : SDL_FALSE);
}

// Back to the captioned window that -windowed gives.
void PlayInWindow() {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, kWidth, kHeight);
    SDL_SetWindowPosition(window, kWindowedX, kWindowedY);
}

// Dispatches the messages one SDL event stands for.
void Translate(const SDL_Event& event, Platform::WindowProc proc) {
    switch (event.type) {
        case SDL_QUIT:
            proc(kMsgDestroy, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                proc(kMsgDestroy, 0, 0);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                proc(kMsgFocusLost, 0, 0);
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN ||
                       event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The window system may have dropped what the window showed.
                repaintRequested = true;
            }
            break;
        case SDL_MOUSEMOTION:
            // A right button that came up while the window was not looking (it lost the focus)
            // frees the pointer too.
            if ((event.motion.state & SDL_BUTTON_RMASK) == 0 &&
                SDL_GetWindowMouseGrab(window) == SDL_TRUE) {
                ConfinePointer(false);
            }
            proc(kMsgMouseMove, 0, MousePosition(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const std::uint64_t position = MousePosition(event.button.x, event.button.y);
            if (event.button.button == SDL_BUTTON_LEFT) {
                proc(down ? kMsgLeftButtonDown : kMsgLeftButtonUp, 0, position);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                ConfinePointer(down);
                proc(down ? kMsgRightButtonDown : kMsgRightButtonUp, 0, position);
            }
            break;
        }
        case SDL_KEYDOWN: {
            const std::uint32_t key = KeyCode(event.key.keysym.sym);
            proc(kMsgKeyDown, key, 0);
            // Backspace and Enter also arrive as characters, as typed keys do; printable text
            // comes through SDL's text input below.
            if (key == kKeyBackspace || key == kKeyEnter) {
                proc(kMsgChar, key, 0);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            std::u16string units;
            AppendUtf16(event.text.text, units);
            for (char16_t unit : units) {
                proc(kMsgChar, unit, 0);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

namespace Platform {

bool CreateGameWindow(bool windowed) {
    // Only real window systems: without one SDL would fall back to an invisible off-screen
    // window, and a game nobody can see must fail to start instead. SDL_VIDEODRIVER still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        // Without a display there is no window to create.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            SDL_SetError("No display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        }
        return Fail("Window Error - Couldn't create window", true);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // Nothing is drawn with depth testing, so the context asks for no depth buffer: a software
    // rasteriser then takes its faster path for textured quads.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // Full screen is a borderless window over the whole desktop of the first display at its own
    // resolution. It never changes the display mode, so nothing is left to restore after a
    // crash; the picture is scaled into the window instead. The window is made at the desktop's
    // size before it asks for full screen, so that it covers the desktop even where no window
    // manager acts on the request.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    SDL_Rect desktop{};
    const bool desktopKnown = !windowed && SDL_GetDisplayBounds(0, &desktop) == 0;
    window = desktopKnown
                 ? SDL_CreateWindow(kTitle, desktop.x, desktop.y, desktop.w, desktop.h,
                                    flags | SDL_WINDOW_BORDERLESS)
                 : SDL_CreateWindow(kTitle, kWindowedX, kWindowedY, kWidth, kHeight, flags);
    if (window == nullptr) {
        return Fail("Window Error - Couldn't create window", true);
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        return Fail("Window Error - Couldn't set pixel format", true);
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        return Fail("Window Error - Couldn't make this context current", true);
    }
    SDL_RaiseWindow(window);

    if (!windowed &&
        (!desktopKnown || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)) {
        ErrorLog::Log("Window Error - Couldn't go full screen, playing in a window");
        ErrorLog::Log(SDL_GetError());
        PlayInWindow();
    }
    RefreshLetterbox();
    // A copy to the window never waits for the display's refresh, so where the swap can wait
    // for it (vsync) frames are swapped whole instead; copying serves the drivers without vsync,
    // such as the software rasterisers, where drawing the whole frame is what costs.
    copySubBuffer = FindCopySubBuffer();
    if (copySubBuffer != nullptr && SDL_GL_SetSwapInterval(1) == 0) {
        copySubBuffer = nullptr;
    }
    SDL_GL_SetSwapInterval(0);
    repaintRequested = true;

    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return true;
}

bool PumpMessages(WindowProc proc) {
    RefreshLetterbox();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Translate(event, proc);
        if (quitPosted) {
            return false;
        }
    }
    return true;
}

void PostQuit() {
    quitPosted = true;
}

std::uint64_t Counter() {
    return SDL_GetPerformanceCounter();
}

std::uint64_t CounterFrequency() {
    return SDL_GetPerformanceFrequency();
}

void Sleep(std::uint64_t ticks) {
    const double seconds = static_cast<double>(ticks) / static_cast<double>(CounterFrequency());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool SetWindowIcon(int width, int height, const unsigned char* rgba) {
    if (window == nullptr || rgba == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    // SDL only reads the pixels (and copies them for the window system) while the call runs.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

PixelRect Viewport() {
    return letterbox.Viewport();
}

bool SetVsync(bool on) {
    const bool done = window != nullptr && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    vsyncOn = on && done;
    return done;
}

int RefreshRate() {
    SDL_DisplayMode mode{};
    if (window == nullptr || SDL_GetWindowDisplayMode(window, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

void Present() {
    Present(FrameDamage{});
}

void Present(const FrameDamage& damage) {
    lastPresentWaited = false;
    if (window == nullptr) {
        return;
    }
    if (copySubBuffer != nullptr) {
        if (damage.whole) {
            // The frame's clear covered the whole window; the bars beside the picture are black.
            PaintBars();
            CopyToWindow(PixelRect{0, 0, lastDrawableWidth, lastDrawableHeight});
            return;
        }
        for (const PixelRect& part : damage.parts) {
            CopyToWindow(part);
        }
        return;
    }
    if (damage.Nothing()) {
        return;
    }
    PaintBars();
    SDL_GL_SwapWindow(window);
    lastPresentWaited = vsyncOn;
}

bool PresentsParts() {
    return copySubBuffer != nullptr;
}

bool PresentWaitedForRefresh() {
    return lastPresentWaited;
}

bool TakeRepaintRequest() {
    const bool requested = repaintRequested;
    repaintRequested = false;
    return requested;
}

void Shutdown() {
    if (window != nullptr) {
        SDL_GL_MakeCurrent(window, nullptr);
    }
    if (context != nullptr) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window != nullptr) {
        // Destroying the window also gives the display its own mode back.
        SDL_DestroyWindow(window);
        window = nullptr;
        copySubBuffer = nullptr;
        lastDrawableWidth = 0;
        lastDrawableHeight = 0;
    }
    // SDL itself stays initialised until the process ends: shutting it down unloads the GL
    // driver, whose own allocations leak checkers then report as ours.
}

}  // namespace Platform
