// Frames that draw and present only what changed show what whole frames show. The game runs as
// it does for a player (each frame draws the rectangles its changes cover and copies them to the
// window, or nothing when nothing changed) through the menu, the shop and a round, and every few
// frames the window's contents, read back from the X server, are compared with the same frame
// drawn whole from the clear up and presented whole. A window laid over the game's and taken away
// again loses the game's pixels, and the next frame must show them all. In the 1024x768 window,
// or in full screen when CROW_TEST_FULLSCREEN=1 (on a display of another shape, the scaled
// picture between bars).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/Platform.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "engine/GraphicsEngine.h"
#include "screens/StatePreGame.h"
#include "ui/IUIButton.h"

// Last: the X headers define macros (None, Bool, Status) that other headers use as names.
// clang-format off
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xutil.h>
// clang-format on

namespace {

// Frames between two comparisons: the changes of that many frames pile up in the window.
constexpr int kFramesPerCheck = 12;

bool FullScreenAsked() {
    const char* value = std::getenv("CROW_TEST_FULLSCREEN");
    return value != nullptr && std::string(value) == "1";
}

int ChannelAt(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) {
        ++shift;
    }
    return static_cast<int>((pixel & mask) >> shift);
}

// What the window shows, as the X server holds it, rows top first: the part of the window on
// the screen (a window partly off the screen has no pixels there).
RgbaImage ReadWindow() {
    RgbaImage image;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) {
        return image;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    const int left = std::max(0, -rootX);
    const int top = std::max(0, -rootY);
    const int right = std::min(attributes.width, screenWidth - rootX);
    const int bottom = std::min(attributes.height, screenHeight - rootY);
    if (right <= left || bottom <= top) {
        return image;
    }
    const auto width = static_cast<unsigned int>(right - left);
    const auto height = static_cast<unsigned int>(bottom - top);
    XImage* shot = XGetImage(display, window, left, top, width, height, AllPlanes, ZPixmap);
    if (shot == nullptr) {
        return image;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < image.height; ++row) {
        for (int column = 0; column < image.width; ++column) {
            const unsigned long pixel = XGetPixel(shot, column, row);
            std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(row) * width + column) * 4];
            out[0] = static_cast<std::uint8_t>(ChannelAt(pixel, shot->red_mask));
            out[1] = static_cast<std::uint8_t>(ChannelAt(pixel, shot->green_mask));
            out[2] = static_cast<std::uint8_t>(ChannelAt(pixel, shot->blue_mask));
            out[3] = 255;
        }
    }
    XDestroyImage(shot);
    return image;
}

// Lays a magenta window over the game's and takes it away again: the game's window is exposed,
// its pixels lost until it draws them again.
void CoverAndUncoverWindow() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XSetWindowAttributes cover{};
    cover.override_redirect = True;
    cover.background_pixel = 0xFF00FFUL;
    const Window over = XCreateWindow(
        display, attributes.root, 0, 0, static_cast<unsigned int>(attributes.width) + 200,
        static_cast<unsigned int>(attributes.height) + 200, 0, CopyFromParent, InputOutput,
        CopyFromParent, CWOverrideRedirect | CWBackPixel, &cover);
    XMapRaised(display, over);
    XSync(display, False);
    XUnmapWindow(display, over);
    XDestroyWindow(display, over);
    // The expose events are queued on the connection the game polls.
    XSync(display, False);
}

// How many pixels of two pictures of the same size differ by more than a step.
long PixelsOff(const RgbaImage& a, const RgbaImage& b) {
    long off = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            off += ColorDistance(a.At(x, y), b.At(x, y)) > 1 ? 1 : 0;
        }
    }
    return off;
}

// The frame drawn whole (clear, every sprite, the bars), presented whole and read back from the
// window.
RgbaImage DrawWholeFrame() {
    GraphicsEngine::Get().Render();
    Platform::Present();
    return ReadWindow();
}

class PartialFrames : public ScriptedRunTest {
protected:
    // Compares the window with the whole frame; more than one step of a channel is allowed on no
    // pixel. Both pictures are saved when they differ.
    void ExpectWindowMatchesWholeFrame(const std::string& where) {
        const RgbaImage shown = ReadWindow();
        const RgbaImage whole = DrawWholeFrame();
        ASSERT_FALSE(shown.Empty());
        ASSERT_EQ(shown.width, whole.width);
        ASSERT_EQ(shown.height, whole.height);
        long off = 0;
        int worst = 0;
        int firstX = -1;
        int firstY = -1;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const int distance = ColorDistance(shown.At(x, y), whole.At(x, y));
                worst = std::max(worst, distance);
                if (distance > 1) {
                    if (off++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        }
        ++checks;
        EXPECT_EQ(0, off) << where << " (frame " << run->FrameCount() << "): " << off
                          << " pixels more than a step away from the whole frame, the first at ("
                          << firstX << ", " << firstY << "), up to " << worst << " steps";
        if (off > 0 && !saved) {
            saved = true;
            const std::string folder = ScreenshotFolder();
            WritePngFile(folder + "/partial-frames-shown.png", shown);
            WritePngFile(folder + "/partial-frames-whole.png", whole);
        }
    }

    // Runs frames for `seconds`, queueing each frame's input first, comparing every few frames.
    template <typename Input>
    void RunAndCompare(const std::string& where, float seconds, Input input) {
        const int frames = static_cast<int>(seconds / ScriptedRun::kFrameTime);
        for (int i = 0; i < frames; ++i) {
            input(i);
            ASSERT_TRUE(run->Step()) << where;
            if (i % kFramesPerCheck == kFramesPerCheck - 1) {
                ExpectWindowMatchesWholeFrame(where);
            }
        }
    }

    int checks = 0;
    bool saved = false;
};

TEST_F(PartialFrames, WindowShowsWhatWholeFramesShowInMenuShopAndRound) {
    ScriptedRunOptions options;
    options.windowed = !FullScreenAsked();
    ScriptedRun* game = StartRun(options);
    ASSERT_NE(nullptr, game);
    ASSERT_TRUE(Platform::PresentsParts())
        << "the GL driver cannot copy a part of the back buffer to the window "
           "(GLX_MESA_copy_sub_buffer): frames are swapped whole and nothing here is tested";

    // The menu sliding in, then at rest: crows take off, fly out and new ones land.
    RunAndCompare("menu", 10.0f, [](int) {});
    ASSERT_TRUE(WaitForMenu(*game));
    RunAndCompare("menu, the pointer moving", 2.0f,
                  [&](int i) { game->MouseMove(100 + (i * 7) % 800, 150 + (i * 5) % 500); });

    // Another window laid over the game's and taken away: the next frame shows everything again,
    // though hardly anything changed in the scene.
    const RgbaImage before = ReadWindow();
    CoverAndUncoverWindow();
    const RgbaImage lost = ReadWindow();
    ASSERT_EQ(before.width, lost.width);
    ASSERT_GT(PixelsOff(before, lost), static_cast<long>(lost.width) * lost.height / 2)
        << "the window kept its pixels under the other window: nothing to draw again";
    ASSERT_TRUE(game->Step());
    ExpectWindowMatchesWholeFrame("menu, after another window covered it");

    // The shop: the scroll there, the pointer over the weapon plates.
    StatePreGame* shop = OpenShop(*game);
    ASSERT_NE(nullptr, shop);
    RunAndCompare("shop", 3.0f,
                  [&](int i) { game->MouseMove(120 + (i * 11) % 780, 200 + (i * 3) % 400); });

    // A round: the flock perched, the view dragged, then shots and the flock in the air.
    ASSERT_NE(nullptr, StartRound(*game));
    RunAndCompare("round, aiming", 2.0f,
                  [&](int i) { game->MouseMove(100 + (i * 5) % 824, 200 + (i * 3) % 400); });
    game->MouseMove(700, 400);
    game->RightDown();
    RunAndCompare("round, dragging the view", 1.0f,
                  [&](int i) { game->MouseMove(700 - i * 4, 400); });
    game->RightUp();
    ASSERT_TRUE(ShootUntilScored(*game));
    RunAndCompare("round, the flock flying", 4.0f, [&](int i) {
        game->MouseMove(300 + (i * 9) % 400, 300);
        if (i % 20 == 0) {
            game->LeftDown();
        } else if (i % 20 == 1) {
            game->LeftUp();
        }
    });
    EXPECT_GT(checks, 100);
}

}  // namespace
