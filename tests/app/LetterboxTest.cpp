/*
 * Checks how a 1024 by 768 picture is fitted into drawables of other shapes. One table of sizes
 * feeds two tests: the first compares the picture's rectangle, the second adds the areas of
 * picture and bars. The mouse tests go the other way, from window points to game pixels, first at
 * chosen points and then in a sweep along one row. A box takes the window size in points and the
 * drawable size in pixels, and the HiDPI rows give the two different values.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Letterbox.h"

namespace {

// Comparing rectangles as text makes a failure readable, for example "1440x1080+240+0" for the
// 16:9 case.
std::string Describe(const PixelRect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
           "+" + std::to_string(r.y);
}

// Window sizes in points and pixels, and where the picture must go (GL's bottom-left origin).
struct FitCase {
    const char* name;
    int windowWidth, windowHeight;
    int drawableWidth, drawableHeight;
    PixelRect viewport;
};

// The smaller of the two scales wins. For 1920x1080 these are 1.875 across and 1.40625 down, so
// the width is 1024 * 1.40625 = 1440 and the 480 spare columns split into 240 on either side.
const FitCase kFits[] = {
    {"game size", 1024, 768, 1024, 768, {0, 0, 1024, 768}},
    {"5:4, bars above and below", 1280, 1024, 1280, 1024, {0, 32, 1280, 960}},
    {"16:9, bars left and right", 1920, 1080, 1920, 1080, {240, 0, 1440, 1080}},
    {"16:10", 1680, 1050, 1680, 1050, {140, 0, 1400, 1050}},
    {"smaller than the game", 800, 480, 800, 480, {80, 0, 640, 480}},
    {"HiDPI: twice the pixels of its points", 960, 540, 1920, 1080, {240, 0, 1440, 1080}},
    {"odd leftover: the extra pixel goes to the bottom", 1024, 769, 1024, 769, {0, 1, 1024, 768}},
    {"minimised", 0, 0, 0, 0, {0, 0, 0, 0}},
};

TEST(LetterboxTest, PictureIsScaledToFitAndCentred) {
    for (const FitCase& c : kFits) {
        const Letterbox box(c.windowWidth, c.windowHeight, c.drawableWidth, c.drawableHeight);
        EXPECT_EQ(Describe(box.Viewport()), Describe(c.viewport)) << c.name;
    }
}

TEST(LetterboxTest, BarsAndPictureTileTheDrawable) {
    for (const FitCase& c : kFits) {
        const Letterbox box(c.windowWidth, c.windowHeight, c.drawableWidth, c.drawableHeight);
        const PixelRect v = box.Viewport();
        long long area = static_cast<long long>(v.width) * v.height;
        for (const PixelRect& bar : box.Bars()) {
            // A negative size would lower the sum below and could hide an overlap.
            ASSERT_GE(bar.width, 0) << c.name;
            ASSERT_GE(bar.height, 0) << c.name;
            area += static_cast<long long>(bar.width) * bar.height;
            // No bar reaches into the picture.
            const bool apart = bar.x + bar.width <= v.x || bar.x >= v.x + v.width ||
                               bar.y + bar.height <= v.y || bar.y >= v.y + v.height ||
                               bar.width == 0 || bar.height == 0;
            // An empty bar counts as apart wherever it lies, since it covers no pixels.
            EXPECT_TRUE(apart) << c.name << ": bar " << Describe(bar);
        }
        // With the bars clear of the picture, a gap makes the sum too small and two overlapping
        // bars make it too large.
        EXPECT_EQ(area, static_cast<long long>(c.drawableWidth) * c.drawableHeight) << c.name;
    }
}

// Window points and the game pixel they show.
struct MouseCase {
    const char* name;
    int windowWidth, windowHeight;
    int drawableWidth, drawableHeight;
    // Points count down from the window's top, unlike the viewport: in the 5:4 cases y 32 is game
    // row 0 and y 991 is row 767.
    int x, y;
    int gameX, gameY;
};

TEST(LetterboxTest, MousePositionsMapBackToGamePixels) {
    // The bar is taken off before scaling, and fractions are dropped: x 960 gives (960 - 240) *
    // 1024 / 1440 = 512, and y 844 gives 844 * 768 / 1080 = 600.2, so 600.
    const MouseCase cases[] = {
        {"game size is one to one", 1024, 768, 1024, 768, 1023, 0, 1023, 0},
        {"5:4: the picture's top-left corner", 1280, 1024, 1280, 1024, 0, 32, 0, 0},
        {"5:4: the centre", 1280, 1024, 1280, 1024, 640, 512, 512, 384},
        {"5:4: the bottom-right corner", 1280, 1024, 1280, 1024, 1279, 991, 1023, 767},
        {"16:9: the centre", 1920, 1080, 1920, 1080, 960, 540, 512, 384},
        {"16:9: New game on the menu", 1920, 1080, 1920, 1080, 960, 844, 512, 600},
        {"16:9: the first column", 1920, 1080, 1920, 1080, 240, 0, 0, 0},
        {"16:9: the last column", 1920, 1080, 1920, 1080, 1679, 1079, 1023, 767},
        {"16:9: the left bar holds to the edge", 1920, 1080, 1920, 1080, 10, 540, 0, 384},
        {"16:9: the right bar holds to the edge", 1920, 1080, 1920, 1080, 1900, 540, 1023, 384},
        {"5:4: the top bar holds to the edge", 1280, 1024, 1280, 1024, 640, 3, 512, 0},
        {"5:4: the bottom bar holds to the edge", 1280, 1024, 1280, 1024, 640, 1020, 512, 767},
        {"outside the window", 1280, 1024, 1280, 1024, -40, 5000, 0, 767},
        {"HiDPI: points, not pixels", 960, 540, 1920, 1080, 480, 270, 512, 384},
        {"HiDPI: the first column", 960, 540, 1920, 1080, 120, 0, 0, 0},
        {"minimised", 0, 0, 0, 0, 10, 10, 0, 0},
    };
    for (const MouseCase& c : cases) {
        const Letterbox box(c.windowWidth, c.windowHeight, c.drawableWidth, c.drawableHeight);
        // No case expects -1, so an output left unwritten fails even where 0 is the right answer.
        int gameX = -1;
        int gameY = -1;
        box.ToGame(c.x, c.y, gameX, gameY);
        EXPECT_EQ(gameX, c.gameX) << c.name;
        EXPECT_EQ(gameY, c.gameY) << c.name;
    }
}

// Every game pixel shown on the screen is reached by the window points over it: the mapping
// walks the whole picture without gaps or jumps back.
TEST(LetterboxTest, MappingCoversEveryGamePixelInOrder) {
    const Letterbox box(1920, 1080, 1920, 1080);
    // Starting at -1 and rising by at most one per point, the value can reach 1023 only by passing
    // through every column from 0.
    int last = -1;
    for (int x = 240; x < 240 + 1440; ++x) {
        int gameX = 0;
        int gameY = 0;
        box.ToGame(x, 540, gameX, gameY);
        ASSERT_GE(gameX, last) << "at window x " << x;
        ASSERT_LE(gameX, last + 1) << "at window x " << x;
        last = gameX;
    }
    EXPECT_EQ(last, 1023);
}

}  // namespace
