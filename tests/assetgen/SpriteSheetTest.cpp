// Sprite sheets have content where the layout puts each frame, and nothing elsewhere: every
// visible pixel lies inside a frame's cell, clear of the cell's border (so no frame bleeds into
// its neighbour when drawn scaled).

#include <gtest/gtest.h>

#include <vector>

#include "DataFiles.h"

namespace {

// A block of pixels from its top left corner. The right and bottom edges are exclusive: x 16 with
// w 16 covers columns 16 to 31.
struct Rect {
    int x, y, w, h;
};

// The expected layout of one picture. The same cells serve two opposite checks: each must hold
// something, and whatever lies outside all of them must be fully transparent.
struct Sheet {
    const char* name;
    std::vector<Rect> cells;
    int margin;         // transparent border inside each cell
    bool feetOnBottom;  // the bottom row may be used (perched crows stand on it)
};

// Lays out count cells row by row from the left. With 4 columns of 16 by 32, cell 5 is in column 1
// of row 1, at (16, 32).
std::vector<Rect> grid(int columns, int count, int w, int h, int x0 = 0, int y0 = 0) {
    std::vector<Rect> out;
    for (int i = 0; i < count; ++i) {
        out.push_back({x0 + (i % columns) * w, y0 + (i / columns) * h, w, h});
    }
    return out;
}

std::vector<Sheet> sheets() {
    std::vector<Rect> perched = grid(4, 12, 16, 32);
    // The twelve regular poses fill three rows down to y 96. The thirteenth is 22 pixels wide and
    // so does not fit the grid.
    perched.push_back({0, 96, 22, 32});
    std::vector<Rect> flying = grid(3, 3, 38, 56);
    for (int f = 0; f < 3; ++f) {
        // These frames are wider and lower than the three above them, and go two to a row: (0,
        // 56), (58, 56) and (0, 94). The last ends at y 132, the height of the picture.
        flying.push_back({(f % 2) * 58, 56 + (f / 2) * 38, 58, 38});
    }
    // Eight cells in two columns reach down to y 80, and the two added below use the left column
    // only. The right column must therefore be empty from there on.
    std::vector<Rect> scrollbar = grid(2, 8, 20, 20);
    scrollbar.push_back({0, 80, 20, 20});
    scrollbar.push_back({0, 100, 20, 20});
    return {
        {"KrakaSittande.png", perched, 1, true},
        {"KrakaFlygande.png", flying, 1, false},
        {"KrakaFallande.png", grid(2, 2, 32, 56), 1, false},
        {"Feather.png", grid(4, 12, 32, 16), 1, false},
        {"Numbers36.png", grid(10, 10, 24, 38), 1, false},
        {"Scrollbar.png", scrollbar, 0, false},
        {"Crosshair.png",
         {{0, 0, 8, 8}, {9, 0, 34, 34}, {44, 0, 34, 34}, {80, 0, 32, 32}, {0, 35, 16, 16}},
         0,
         false},
        {"Arrow.png", {{0, 0, 16, 16}, {16, 0, 16, 16}, {48, 0, 16, 64}}, 0, false},
        {"Vapen.png", grid(1, 10, 215, 64), 1, false},
        {"VapenBakgrund.png", grid(1, 3, 215, 64), 0, false},
        {"MenyKnapparEN.png",
         [] {
             // Seven rows of two looks end at y 448, where a single wide cell follows. The space
             // to its right belongs to no cell, so nothing may be drawn there.
             std::vector<Rect> buttons = grid(2, 14, 192, 64);
             buttons.push_back({0, 448, 192, 64});
             return buttons;
         }(),
         0, false},
    };
}

// Counts pixels that are at least half opaque, so faint soft edges do not pass for content.
int opaqueIn(const datafiles::Picture& pic, const Rect& r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            n += pic.alpha(x, y) >= 128 ? 1 : 0;
        }
    }
    return n;
}

TEST(SpriteSheets, EveryFrameHasContentInsideItsCell) {
    for (const Sheet& s : sheets()) {
        datafiles::Picture pic;
        std::string why;
        ASSERT_TRUE(datafiles::loadPicture(s.name, pic, why)) << s.name << ": " << why;
        for (std::size_t i = 0; i < s.cells.size(); ++i) {
            EXPECT_GT(opaqueIn(pic, s.cells[i]), 12) << s.name << " frame " << i << " is empty";
        }
    }
}

// Far stricter than the content check: any alpha above 0 counts here, because even a faint fringe
// would show up beside a neighbouring frame.
TEST(SpriteSheets, NoPixelSpillsOutOfItsCell) {
    for (const Sheet& s : sheets()) {
        datafiles::Picture pic;
        std::string why;
        ASSERT_TRUE(datafiles::loadPicture(s.name, pic, why)) << s.name << ": " << why;
        int stray = 0;
        for (int y = 0; y < pic.height; ++y) {
            for (int x = 0; x < pic.width; ++x) {
                if (pic.alpha(x, y) == 0) {
                    continue;
                }
                bool inside = false;
                for (const Rect& r : s.cells) {
                    // Only the lower border is given up for standing figures. A perched cell 32
                    // high with margin 1 may use rows 1 to 31 instead of 1 to 30, while its top
                    // and sides stay clear.
                    const int bottom = s.feetOnBottom ? 0 : s.margin;
                    inside = inside || (x >= r.x + s.margin && x < r.x + r.w - s.margin &&
                                        y >= r.y + s.margin && y < r.y + r.h - bottom);
                }
                // Each stray pixel is counted but only the first three are reported with their
                // position, as a shifted sheet could otherwise produce thousands of messages. The
                // check after the loops gives the total.
                if (!inside && ++stray <= 3) {
                    ADD_FAILURE() << s.name << ": visible pixel outside every cell at " << x << ", "
                                  << y;
                }
            }
        }
        EXPECT_EQ(stray, 0) << s.name;
    }
}

TEST(SpriteSheets, PerchedCrowsStandOnTheBottomEdge) {
    datafiles::Picture pic;
    std::string why;
    ASSERT_TRUE(datafiles::loadPicture("KrakaSittande.png", pic, why)) << why;
    for (int f = 0; f < 13; ++f) {
        // The lowest two rows of each pose's cell. Pose 12 comes out at (0, 126), inside the extra
        // cell at (0, 96), and needs its own width of 22 so that feet on its right side count too.
        Rect feet{(f % 4) * 16, (f / 4) * 32 + 30, f == 12 ? 22 : 16, 2};
        EXPECT_GT(opaqueIn(pic, feet), 2) << "pose " << f << " does not stand on its cell's bottom";
    }
}

TEST(SpriteSheets, AnimationFramesDiffer) {
    // Wing beats, falling poses and the feather's turn change the picture from frame to frame;
    // the feather seen edge on (frames 3 and 9) is thinner than seen flat (0 and 6).
    struct Pair {
        const char* name;
        Rect a, b;
    };
    // Both blocks of a pair must be the same size, because the loop below takes its limits from
    // the first one only.
    const Pair pairs[] = {
        {"KrakaFlygande.png", {0, 0, 38, 56}, {38, 0, 38, 56}},
        {"KrakaFlygande.png", {38, 0, 38, 56}, {76, 0, 38, 56}},
        {"KrakaFlygande.png", {0, 56, 58, 38}, {58, 56, 58, 38}},
        {"KrakaFlygande.png", {58, 56, 58, 38}, {0, 94, 58, 38}},
        {"KrakaFallande.png", {0, 0, 32, 56}, {32, 0, 32, 56}},
        {"Feather.png", {0, 0, 32, 16}, {32, 0, 32, 16}},
    };
    for (const Pair& p : pairs) {
        datafiles::Picture pic;
        std::string why;
        ASSERT_TRUE(datafiles::loadPicture(p.name, pic, why)) << why;
        int differ = 0;
        for (int y = 0; y < p.a.h; ++y) {
            for (int x = 0; x < p.a.w; ++x) {
                // Compares the outlines alone: a pixel differs when it is solid in one frame and
                // not in the other. A change of colour within the same shape does not count as
                // movement.
                differ += (pic.alpha(p.a.x + x, p.a.y + y) >= 128) !=
                                  (pic.alpha(p.b.x + x, p.b.y + y) >= 128)
                              ? 1
                              : 0;
            }
        }
        EXPECT_GT(differ, 20) << p.name << " frames at " << p.a.x << "," << p.a.y << " and "
                              << p.b.x << "," << p.b.y << " look alike";
    }
    datafiles::Picture feather;
    std::string why;
    ASSERT_TRUE(datafiles::loadPicture("Feather.png", feather, why)) << why;
    // Four frames to a row, as in the sheet's grid: frame 3 is at (96, 0), frame 6 at (64, 16) and
    // frame 9 at (32, 32).
    auto frame = [](int f) { return Rect{(f % 4) * 32, (f / 4) * 16, 32, 16}; };
    // Edge on, the feather must cover less than half of its flat area. Doubling the smaller count
    // avoids the rounding of an integer division.
    EXPECT_LT(opaqueIn(feather, frame(3)) * 2, opaqueIn(feather, frame(0)));
    EXPECT_LT(opaqueIn(feather, frame(9)) * 2, opaqueIn(feather, frame(6)));
}

}  // namespace
