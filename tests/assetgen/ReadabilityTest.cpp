// What the player must make out at a glance, checked on the pictures themselves with WCAG
// contrast: the crosshairs on any background, the multi-kill banner while it flickers, the names
// on the high-score rows, the Back button beside the high-score panel, and the shop's score
// clear of the line under it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "DataFiles.h"
#include "support/Contrast.h"

namespace {

using contrast::kReadable;
using contrast::Luminance;
using contrast::Over;
using contrast::Ratio;

struct Rgb {
    std::uint8_t r, g, b;
};

struct Rect {
    int x, y, w, h;
};

datafiles::Picture load(const char* name) {
    datafiles::Picture pic;
    std::string why;
    EXPECT_TRUE(datafiles::loadPicture(name, pic, why)) << name << ": " << why;
    return pic;
}

// The picture's pixel drawn over a background colour.
Rgb composite(const datafiles::Picture& pic, int x, int y, Rgb under, double alpha = 1.0) {
    const std::uint8_t* p = pic.pixel(x, y);
    const double a = p[3] / 255.0 * alpha;
    return {Over(p[0], a, under.r), Over(p[1], a, under.g), Over(p[2], a, under.b)};
}

double luminance(Rgb c) {
    return Luminance(c.r, c.g, c.b);
}

TEST(Readability, EveryCrosshairIsOutlinedAgainstBlackNavyAndOrange) {
    // Each edge of a mark must have, within two pixels, a pixel that stands out from the
    // background by 4.5:1: a light rim on dark ground, a dark line on light ground.
    const datafiles::Picture marks = load("Crosshair.png");
    const Rect cells[] = {
        {0, 0, 8, 8}, {9, 0, 34, 34}, {44, 0, 34, 34}, {80, 0, 32, 32}, {0, 35, 16, 16}};
    const struct {
        const char* name;
        Rgb colour;
    } grounds[] = {{"black", {0, 0, 0}}, {"navy", {0, 0, 128}}, {"orange", {255, 171, 26}}};
    for (const Rect& cell : cells) {
        auto inside = [&](int x, int y) {
            return x >= cell.x && y >= cell.y && x < cell.x + cell.w && y < cell.y + cell.h;
        };
        auto solid = [&](int x, int y) { return inside(x, y) && marks.alpha(x, y) >= 128; };
        for (const auto& ground : grounds) {
            const double groundL = luminance(ground.colour);
            int edges = 0, unmarked = 0;
            std::string first;
            for (int y = cell.y; y < cell.y + cell.h; ++y) {
                for (int x = cell.x; x < cell.x + cell.w; ++x) {
                    if (solid(x, y) || !(solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) ||
                                         solid(x, y + 1))) {
                        continue;
                    }
                    ++edges;
                    bool marked = false;
                    for (int dy = -2; dy <= 2 && !marked; ++dy) {
                        for (int dx = -2; dx <= 2 && !marked; ++dx) {
                            marked =
                                inside(x + dx, y + dy) &&
                                Ratio(luminance(composite(marks, x + dx, y + dy, ground.colour)),
                                      groundL) >= kReadable;
                        }
                    }
                    if (!marked && unmarked++ == 0) {
                        first = std::to_string(x) + "," + std::to_string(y);
                    }
                }
            }
            EXPECT_GT(edges, 0);
            EXPECT_EQ(unmarked, 0)
                << "cell at " << cell.x << "," << cell.y << " on " << ground.name << ": "
                << unmarked << " of " << edges << " edge pixels blend in, the first at " << first;
        }
    }
}

TEST(Readability, MultiKillBannerIsBrightAndItsLabelReadsWhileItFlickers) {
    // The banner (0, 448, 192, 64) is drawn centred on (512, 40), over the sky's rows 8 to 71,
    // at an alpha that flickers between 0.5 and 1.
    const datafiles::Picture buttons = load("MenyKnapparEN.png");
    const datafiles::Picture sky = load("Gradient.png");
    const int top = 448;
    // The ribbon's ends, beside the label.
    double ribbon = 0;
    int ribbonPixels = 0;
    for (int y = top + 18; y < top + 46; ++y) {
        for (int x : {18, 20, 22, 170, 172, 174}) {
            ASSERT_EQ(buttons.alpha(x, y), 255) << x << "," << y;
            ribbon += luminance(composite(buttons, x, y, {0, 0, 0}));
            ++ribbonPixels;
        }
    }
    EXPECT_GT(ribbon / ribbonPixels, 0.45) << "the ribbon is dull";

    for (double alpha : {1.0, 0.5}) {
        std::vector<double> label;
        for (int y = top + 14; y < top + 50; ++y) {
            const std::uint8_t* s = sky.pixel(0, 8 + y - top);
            for (int x = 26; x < 166; ++x) {
                if (buttons.alpha(x, y) == 255) {
                    label.push_back(luminance(composite(buttons, x, y, {s[0], s[1], s[2]}, alpha)));
                }
            }
        }
        ASSERT_GT(label.size(), 1000u);
        std::sort(label.begin(), label.end());
        // The light letters against their dark outline: the lightest and darkest tenth.
        const std::size_t tenth = label.size() / 10;
        double dark = 0, light = 0;
        for (std::size_t i = 0; i < tenth; ++i) {
            dark += label[i] / tenth;
            light += label[label.size() - 1 - i] / tenth;
        }
        EXPECT_GE(Ratio(light, dark), kReadable) << "at alpha " << alpha;
    }
}

TEST(Readability, ListRowsAreOpaqueAndKeepBlackNamesReadable) {
    // The list tints Cell.png with its two row colours and writes the names on it in black. The
    // rows hide the town and the coat of arms behind the panel, stay light enough for the names,
    // and shade only gently from the top of a row to its bottom.
    const datafiles::Picture cell = load("Cell.png");
    const struct { double r, g, b; } tints[] = {{1.0, 0.67, 0.1}, {0.9, 0.57, 0.1}};
    for (const auto& tint : tints) {
        double leastOpaque = 1, darkest = 1;
        std::vector<double> shade;
        for (int y = 0; y < cell.height; ++y) {
            const std::uint8_t* p = cell.pixel(0, y);
            const double a = p[3] / 255.0;
            leastOpaque = std::min(leastOpaque, a);
            shade.push_back(luminance(
                {Over(p[0] * tint.r, a, 0), Over(p[1] * tint.g, a, 0), Over(p[2] * tint.b, a, 0)}));
            darkest = std::min(darkest, shade.back());
        }
        EXPECT_EQ(leastOpaque, 1.0) << "the scene behind the list shows through the rows";
        EXPECT_GE(Ratio(darkest, 0.0), kReadable) << "black names on the rows, tint " << tint.g;
        EXPECT_LE(Ratio(shade.front(), shade.back()), 1.25) << "a row's shade, tint " << tint.g;
    }
}

TEST(Readability, HighScoreFrameLeavesRoomForTheBackButton) {
    // The panel rests at (225, 332), or up to a pixel lower, and the Back button at (768, 648):
    // no part of the frame may lie under the button, in either of its looks.
    const datafiles::Picture frame = load("TopplistaRam.png");
    const datafiles::Picture buttons = load("MenyKnapparEN.png");
    for (int drop = 0; drop <= 1; ++drop) {
        for (int look : {0, 192}) {
            int covered = 0;
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 192; ++x) {
                    const int fx = 768 - 225 + x, fy = 648 - 332 - drop + y;
                    if (buttons.alpha(look + x, 128 + y) >= 16 && fx < frame.width &&
                        fy < frame.height && frame.alpha(fx, fy) >= 16) {
                        ++covered;
                    }
                }
            }
            EXPECT_EQ(covered, 0) << "button look at x " << look << ", panel " << drop
                                  << " pixel(s) lower";
        }
    }
}

TEST(Readability, ShopScoreClearsTheLastRoundLineBelowIt) {
    // The shop draws its score's digits from y 20 and centres the "Last round: +N" line on
    // y 62; the text layout puts a line's cells half a cell above that.
    const datafiles::Picture digits = load("Numbers36.png");
    int digitsBottom = -1;
    for (int y = 0; y < digits.height; ++y) {
        for (int x = 0; x < digits.width; ++x) {
            if (digits.alpha(x, y) >= 16) {
                digitsBottom = std::max(digitsBottom, 20 + y);
            }
        }
    }
    std::vector<std::uint8_t> bfw;
    ASSERT_TRUE(datafiles::readBytes(datafiles::graphicsPath("FranklinGothicDemiCond18.bfw"), bfw));
    const int s = bfw[0];
    const datafiles::Picture font = load("FranklinGothicDemiCond18.png");
    int textTop = 1000;
    for (unsigned char c : std::string("Last round: +0123456789")) {
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) {
                if (font.alpha((c % 16) * s + x, (c / 16) * s + y) >= 16) {
                    textTop = std::min(textTop, 62 - s / 2 + y);
                }
            }
        }
    }
    EXPECT_GE(textTop - digitsBottom - 1, 3)
        << "digits end at row " << digitsBottom << ", the text starts at row " << textTop;
}

}  // namespace
