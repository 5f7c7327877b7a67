#include "support/GLWindow.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/GraphicsEngine.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

bool OpenOnce() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        ADD_FAILURE() << "SDL_Init: " << SDL_GetError() << " (is DISPLAY set to an Xvfb?)";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        ADD_FAILURE() << "SDL_CreateWindow: " << SDL_GetError();
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr || SDL_GL_MakeCurrent(window, context) != 0) {
        ADD_FAILURE() << "GL context: " << SDL_GetError();
        return false;
    }
    // Window and context live until the process ends. No SDL_Quit: unloading the GL driver at
    // exit would leave its allocations without a module name for the leak checker.
    return true;
}

SDL_Window* CurrentWindow() {
    return SDL_GL_GetCurrentWindow();
}

}  // namespace

// Leak-checker suppressions for every process that opens the window: SDL's D-Bus connection is
// kept until exit, and DevIL loses a small buffer whenever libpng rejects corrupt pixel data.
// Our own leaks still show.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libIL.so\n";
}

bool GLWindow::Open() {
    static const bool opened = OpenOnce();
    return opened;
}

GLWindow::Pixel GLWindow::ReadPixel(int x, int y) {
    Pixel pixel;
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows count from the bottom.
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

void GLWindow::Swap() {
    SDL_GL_SwapWindow(CurrentWindow());
}

void GLTest::SetUpTestSuite() {
    if (GLWindow::Open()) {
        ASSERT_TRUE(GraphicsEngine::Get().Init(kWidth, kHeight));
    }
}

void GLTest::SetUp() {
    ASSERT_TRUE(GLWindow::Open()) << "no GL window";
}

::testing::AssertionResult PixelNear(const GLWindow::Pixel& actual, int r, int g, int b,
                                     int tolerance) {
    if (std::abs(actual.r - r) <= tolerance && std::abs(actual.g - g) <= tolerance &&
        std::abs(actual.b - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << "), expected (" << r << ", " << g << ", " << b << ")";
}

std::vector<std::uint8_t> GLWindow::ReadFrame() {
    std::vector<std::uint8_t> bottomUp(kWidth * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < kHeight; ++row) {
        std::copy_n(bottomUp.begin() + (kHeight - 1 - row) * kWidth * 4, kWidth * 4,
                    topDown.begin() + row * kWidth * 4);
    }
    for (std::size_t i = 3; i < topDown.size(); i += 4) {
        topDown[i] = 255;
    }
    return topDown;
}
