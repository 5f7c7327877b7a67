// The game starts as the executable does and shows the shared scene on its first screen: the sky
// gradient over the whole screen, the black town along the bottom and the cursor where the mouse
// is, without logging anything.
#include <gtest/gtest.h>

#include <string>

#include "app/State.h"
#include "e2e/ScriptedRunTest.h"

namespace {

struct Point {
    int x;
    int y;
};

// Columns left and right of everything the menu draws over the sky (title, faint arms, buttons).
constexpr int kSkyColumns[] = {40, 984};
// Two cursor places over open sky, apart from each other and from the sky columns.
constexpr Point kCursorFirst{60, 120};
constexpr Point kCursorSecond{940, 300};

RgbaImage ReadGamePicture(const ScriptedRun& run, const std::string& name) {
    RgbaImage image;
    std::string error;
    EXPECT_TRUE(ReadPngFile((run.WorkDir() / "Source/Graphics" / name).string(), image, error))
        << error;
    return image;
}

// The sky colour of screen row y: the 2-pixel-wide gradient is stretched over the width, so a
// pixel blends its two columns.
Rgba SkyAt(const RgbaImage& gradient, int y) {
    const Rgba left = gradient.At(0, y);
    const Rgba right = gradient.At(1, y);
    return {static_cast<std::uint8_t>((left.r + right.r + 1) / 2),
            static_cast<std::uint8_t>((left.g + right.g + 1) / 2),
            static_cast<std::uint8_t>((left.b + right.b + 1) / 2), 255};
}

bool IsBlack(Rgba pixel) {
    return pixel.r <= 8 && pixel.g <= 8 && pixel.b <= 8;
}

}  // namespace

class FirstScreen : public ScriptedRunTest {};

TEST_F(FirstScreen, ShowsSkyTownAndCursorAndLogsNothing) {
    ScriptedRun* game = StartRun();
    ASSERT_NE(nullptr, game);
    State* first = game->CurrentScreen();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->initialised);

    const RgbaImage gradient = ReadGamePicture(*game, "Gradient.png");
    const RgbaImage cursor = ReadGamePicture(*game, "Cursor.png");
    ASSERT_EQ(ScriptedRun::kHeight, gradient.height);
    ASSERT_FALSE(cursor.Empty());

    game->MouseMove(kCursorFirst.x, kCursorFirst.y);
    ASSERT_TRUE(game->RunFor(1.0f));
    EXPECT_EQ(60, game->FrameCount());
    EXPECT_EQ(first, game->CurrentScreen()) << "the first screen changed without any input";
    const RgbaImage frame = game->Capture();
    ASSERT_FALSE(frame.Empty());
    EXPECT_TRUE(game->SaveScreenshot("first_screen.png"));

    // The sky: each row in the gradient's colour for that row. A crow flying past may hide a few
    // of the points.
    int skyPoints = 0;
    int skyMatches = 0;
    for (int x : kSkyColumns) {
        for (int y = 40; y <= 520; y += 16) {
            ++skyPoints;
            if (ColorDistance(frame.At(x, y), SkyAt(gradient, y)) <= 3) {
                ++skyMatches;
            }
        }
    }
    EXPECT_GE(skyMatches, skyPoints * 9 / 10) << skyMatches << " of " << skyPoints;
    EXPECT_TRUE(ColorNear(frame.At(kSkyColumns[0], 40), SkyAt(gradient, 40)));
    EXPECT_TRUE(ColorNear(frame.At(kSkyColumns[1], 520), SkyAt(gradient, 520)));

    // The town: black along the bottom row of the screen, from edge to edge.
    int black = 0;
    for (int x = 0; x < ScriptedRun::kWidth; ++x) {
        black += IsBlack(frame.At(x, ScriptedRun::kHeight - 2)) ? 1 : 0;
    }
    EXPECT_GE(black, ScriptedRun::kWidth * 9 / 10);

    // The cursor: its opaque pixels drawn with the mouse's position as the top-left corner; when
    // the mouse moves, it goes along and the sky shows again where it was.
    game->MouseMove(kCursorSecond.x, kCursorSecond.y);
    ASSERT_TRUE(game->Step());
    const RgbaImage moved = game->Capture();
    int opaque = 0;
    int drawnFirst = 0;
    int drawnSecond = 0;
    int uncovered = 0;
    for (int v = 0; v < cursor.height; ++v) {
        for (int u = 0; u < cursor.width; ++u) {
            const Rgba texel = cursor.At(u, v);
            if (texel.a != 255) {
                continue;
            }
            ++opaque;
            const int x = kCursorFirst.x + u;
            const int y = kCursorFirst.y + v;
            drawnFirst += ColorDistance(frame.At(x, y), texel) <= 3 ? 1 : 0;
            drawnSecond +=
                ColorDistance(moved.At(kCursorSecond.x + u, kCursorSecond.y + v), texel) <= 3 ? 1
                                                                                              : 0;
            uncovered += ColorDistance(moved.At(x, y), SkyAt(gradient, y)) <= 3 ? 1 : 0;
        }
    }
    ASSERT_GT(opaque, 0) << "Cursor.png has no opaque pixel";
    EXPECT_EQ(opaque, drawnFirst);
    EXPECT_EQ(opaque, drawnSecond);
    EXPECT_GE(uncovered, opaque * 9 / 10) << uncovered << " of " << opaque;

    EXPECT_EQ(0, game->Finish());
    const std::vector<std::string> logged = game->ErrorLogLines();
    EXPECT_TRUE(logged.empty()) << logged.size() << " lines, the first: " << logged.front();
}
