#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// One hidden 1024x768 window with an OpenGL context for the whole test process (it needs a
// display: run under Xvfb). Pixel read-back is in virtual screen pixels, origin top-left.
class GLWindow {
public:
    struct Pixel {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        std::uint8_t a = 0;
    };

    // Opens the window and makes its context current; later calls only report the result.
    static bool Open();
    // Reads the pixel (x, y) of the frame just rendered (the back buffer), y downwards.
    static Pixel ReadPixel(int x, int y);
    // The whole 1024x768 frame just rendered as RGBA bytes, top row first, alpha set to opaque
    // (the frame is opaque; what blending left in the buffer's alpha is not part of it).
    static std::vector<std::uint8_t> ReadFrame();
    // Presents the back buffer.
    static void Swap();
};

// Fixture for tests that draw: opens the window and initialises the GraphicsEngine once.
class GLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
};

// Exact colour comparison with a small tolerance for filtering and blending round-off.
::testing::AssertionResult PixelNear(const GLWindow::Pixel& actual, int r, int g, int b,
                                     int tolerance = 2);
