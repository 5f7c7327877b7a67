// The interface pictures hold what the code draws from them: plain white where the code needs
// white, readable button plates, weapon pictures that leave the price label free, a title that
// builds up frame by frame, a sky that darkens upwards, and the program's icon.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "DataFiles.h"

namespace {

datafiles::Picture load(const char* name) {
    datafiles::Picture pic;
    std::string why;
    EXPECT_TRUE(datafiles::loadPicture(name, pic, why)) << name << ": " << why;
    return pic;
}

double luminance(const std::uint8_t* p) {
    return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
}

// Mean luminance of the opaque pixels of a block.
double meanLuminance(const datafiles::Picture& pic, int x0, int y0, int w, int h) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (pic.alpha(x, y) > 200) {
                sum += luminance(pic.pixel(x, y));
                ++n;
            }
        }
    }
    return n > 0 ? sum / n : 0.0;
}

int opaqueCount(const datafiles::Picture& pic, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            n += pic.alpha(x, y) >= 128 ? 1 : 0;
        }
    }
    return n;
}

TEST(InterfacePictures, WhiteIsPlainOpaqueWhite) {
    datafiles::Picture white = load("White.png");
    for (int y = 0; y < white.height; ++y) {
        for (int x = 0; x < white.width; ++x) {
            const std::uint8_t* p = white.pixel(x, y);
            ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255) << x << "," << y;
        }
    }
    datafiles::Picture swatch = load("ColorsG.png");
    for (int y = 3; y < 5; ++y) {
        for (int x = 3; x < 5; ++x) {
            const std::uint8_t* p = swatch.pixel(x, y);
            EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255) << "caret patch";
        }
    }
}

TEST(InterfacePictures, ListCellIsWhiteDarkeningDownwards) {
    datafiles::Picture cell = load("Cell.png");
    EXPECT_EQ(cell.pixel(0, 0)[0], 255);
    // Opaque: the rows tint it, and the scene behind the list does not show through.
    EXPECT_EQ(cell.alpha(1, 15), 255);
    EXPECT_LT(luminance(cell.pixel(0, 15)), luminance(cell.pixel(0, 0)) - 20);
    EXPECT_GT(luminance(cell.pixel(0, 15)), 180);
}

TEST(InterfacePictures, SkyRunsFromDeepBlueToWarmOrange) {
    datafiles::Picture sky = load("Gradient.png");
    const std::uint8_t* top = sky.pixel(0, 10);
    const std::uint8_t* horizon = sky.pixel(0, 650);
    EXPECT_GT(top[2], top[0]);               // blue above
    EXPECT_GT(horizon[0], horizon[2] + 80);  // orange near the horizon
    EXPECT_LT(luminance(top), luminance(horizon) - 100);
    for (int y = 0; y < sky.height; ++y) {
        EXPECT_EQ(sky.alpha(1, y), 255);
    }
}

TEST(InterfacePictures, MenuButtonsBrightenUnderTheMouseAndCarryALabel) {
    datafiles::Picture buttons = load("MenyKnapparEN.png");
    for (int row = 0; row < 7; ++row) {
        const int y = row * 64;
        EXPECT_GT(meanLuminance(buttons, 192, y, 192, 64),
                  meanLuminance(buttons, 0, y, 192, 64) + 10)
            << "row " << row;
        // The label: dark letters in the middle of the plate.
        int dark = 0;
        for (int yy = y + 18; yy < y + 46; ++yy) {
            for (int x = 30; x < 162; ++x) {
                dark +=
                    (buttons.alpha(x, yy) > 200 && luminance(buttons.pixel(x, yy)) < 60) ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 60) << "row " << row << " has no readable label";
    }
}

TEST(InterfacePictures, PausePlateIsADarkPanelWithTwoLabelledButtons) {
    datafiles::Picture paused = load("Paused.png");
    // The plate: opaque and dark where the dimmed round would show through, a light title.
    EXPECT_GT(paused.alpha(192, 150), 200);
    EXPECT_LT(meanLuminance(paused, 40, 90, 304, 140), 40.0);
    int light = 0;
    for (int y = 20; y < 60; ++y) {
        for (int x = 100; x < 284; ++x) {
            light += paused.alpha(x, y) > 200 && luminance(paused.pixel(x, y)) > 180 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 200) << "no readable title";
    // Resume and Quit to menu: brighter under the mouse, each with a dark label.
    for (int row = 0; row < 2; ++row) {
        const int y = 256 + row * 64;
        EXPECT_GT(meanLuminance(paused, 192, y, 192, 64), meanLuminance(paused, 0, y, 192, 64) + 10)
            << "row " << row;
        int dark = 0;
        for (int yy = y + 18; yy < y + 46; ++yy) {
            for (int x = 20; x < 172; ++x) {
                dark += (paused.alpha(x, yy) > 200 && luminance(paused.pixel(x, yy)) < 60) ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 60) << "row " << row << " has no readable label";
        // The label stays clear of the plate's ends (inside their straight outline at x 6 and
        // 184, over the middle of the plate's height).
        int crowded = 0;
        for (int yy = y + 24; yy < y + 38; ++yy) {
            for (int x : {10, 11, 12, 13, 14, 15, 16, 17, 174, 175, 176, 177, 178, 179, 180, 181}) {
                crowded += luminance(paused.pixel(x, yy)) < 60 ? 1 : 0;
            }
        }
        EXPECT_EQ(crowded, 0) << "row " << row << ": the label runs into the plate's ends";
    }
}

TEST(InterfacePictures, WeaponPicturesLeaveThePriceLabelFree) {
    // The shop writes each price at (16, 48) from the button's corner.
    datafiles::Picture weapons = load("Vapen.png");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(opaqueCount(weapons, 0, 64 * i, 70, 64), 0) << "weapon " << i;
        EXPECT_GT(opaqueCount(weapons, 70, 64 * i, 145, 64), 300) << "weapon " << i;
    }
}

TEST(InterfacePictures, WeaponPlatesAreSolidAndTheCurrentOneIsBrightest) {
    datafiles::Picture plates = load("VapenBakgrund.png");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plates.alpha(107, 64 * i + 32), 255) << "plate " << i;
    }
    const double normal = meanLuminance(plates, 20, 10, 175, 44);
    const double greyed = meanLuminance(plates, 20, 74, 175, 44);
    const double current = meanLuminance(plates, 20, 138, 175, 44);
    EXPECT_GT(current, normal);
    const std::uint8_t* g = plates.pixel(107, 96);
    EXPECT_LT(std::abs(g[0] - g[2]), 30) << "the unaffordable plate is grey";
    EXPECT_LT(greyed, normal);
}

TEST(InterfacePictures, TitleBuildsUpFromFrameFourToFrameZero) {
    datafiles::Picture title = load("TitleEN.png");
    int previous = -1;
    for (int frame = 4; frame >= 0; --frame) {
        const int ink = opaqueCount(title, 0, frame * 256, 640, 256);
        EXPECT_GT(ink, previous) << "frame " << frame;
        previous = ink;
    }
    EXPECT_GT(previous, 20000) << "the complete title is too small";
}

TEST(InterfacePictures, SoftPicturesFadeToTransparentEdges) {
    for (const char* name : {"CloudPart.png", "BlackHole.png"}) {
        datafiles::Picture pic = load(name);
        const int c = pic.width / 2;
        EXPECT_GT(pic.alpha(c, c), 150) << name;
        EXPECT_EQ(pic.alpha(0, 0), 0) << name;
        EXPECT_EQ(pic.alpha(pic.width - 1, c), 0) << name;
        EXPECT_LT(pic.alpha(c + c * 9 / 10, c), pic.alpha(c + c / 4, c)) << name;
    }
    // The black hole is dark in the middle with a bright rim.
    datafiles::Picture hole = load("BlackHole.png");
    EXPECT_LT(luminance(hole.pixel(64, 64)), 30);
    double rim = 0;
    for (int x = 80; x < 100; ++x) {
        rim = std::max(rim, luminance(hole.pixel(x, 64)));
    }
    EXPECT_GT(rim, 180);
}

TEST(InterfacePictures, GameEndPlatesAreDarkSolidPanelsAndTheOkButtonLightsUp) {
    datafiles::Picture end = load("GameEnd.png");
    // The plates under the score lines, the name box and the placement message: solid and dark,
    // so that white and cream texts read over the town and the sky alike.
    const struct {
        const char* what;
        int x, y, w, h;
    } panels[] = {{"score plate", 20, 12, 296, 40},
                  {"name plate", 20, 72, 296, 24},
                  {"name box slot", 62, 100, 210, 20},
                  {"placement window", 20, 222, 280, 80}};
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.what);
        EXPECT_EQ(opaqueCount(end, panel.x, panel.y, panel.w, panel.h), panel.w * panel.h);
        EXPECT_LT(meanLuminance(end, panel.x, panel.y, panel.w, panel.h), 40.0);
    }
    EXPECT_GT(opaqueCount(end, 200, 176, 112, 4), 400) << "the headline's banner";
    EXPECT_EQ(opaqueCount(end, 0, 150, 4, 50), 0) << "the banner fades out at its ends";
    // The OK button: a light plate, brighter under the mouse.
    EXPECT_EQ(opaqueCount(end, 340, 216, 90, 24), 90 * 24);
    EXPECT_GT(meanLuminance(end, 340, 216, 90, 24), 150.0);
    EXPECT_GT(meanLuminance(end, 340, 260, 90, 24), meanLuminance(end, 340, 216, 90, 24) + 10);
}

TEST(InterfacePictures, SoundLevelHasAPlateLitAndUnlitSegmentsAndTwoSpeakers) {
    datafiles::Picture level = load("SoundLevel.png");
    EXPECT_EQ(opaqueCount(level, 10, 10, 200, 36), 200 * 36);
    EXPECT_LT(meanLuminance(level, 10, 10, 200, 36), 40.0);
    // Ten segments in each row, one every 11 pixels.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const int x = 11 * i + 2;
        EXPECT_GT(opaqueCount(level, x, 68, 6, 6), 30);
        EXPECT_EQ(opaqueCount(level, x + 8, 56, 1, 20), 0) << "a gap after the segment";
        EXPECT_GT(meanLuminance(level, x, 68, 6, 6), meanLuminance(level, 110 + x, 68, 6, 6) + 60)
            << "lit is not brighter than unlit";
    }
    EXPECT_GT(opaqueCount(level, 220, 0, 32, 32), 150) << "the loudspeaker";
    EXPECT_GT(opaqueCount(level, 220, 32, 32, 32), 150) << "the silenced loudspeaker";
}

TEST(InterfacePictures, IconIsADarkCrowOnARoundedSkyPlate) {
    datafiles::Picture icon;
    std::string why;
    ASSERT_TRUE(datafiles::loadPictureFile(CROW_ICON, icon, why)) << why;
    ASSERT_EQ(icon.width, 256);
    ASSERT_EQ(icon.height, 256);
    // Clear beyond the rounded corners, opaque across the plate.
    for (const auto& [x, y] :
         {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}, {14, 14}, {241, 241}}) {
        EXPECT_EQ(icon.alpha(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(opaqueCount(icon, 40, 16, 176, 224), 176 * 224);
    EXPECT_EQ(opaqueCount(icon, 16, 40, 224, 176), 224 * 176);
    // Above the roofs only the crow is near black, and it is a good part of the plate.
    int crow = 0;
    for (int y = 16; y < 188; ++y) {
        for (int x = 16; x < 240; ++x) {
            crow += luminance(icon.pixel(x, y)) < 20 ? 1 : 0;
        }
    }
    EXPECT_GT(crow, 2500);
    EXPECT_GT(meanLuminance(icon, 200, 20, 30, 30), 100) << "the sky behind it is light";
}

TEST(InterfacePictures, IconThemeAndWindowIconAreThePictureAtTheirSizes) {
    datafiles::Picture large;
    std::string why;
    ASSERT_TRUE(datafiles::loadPictureFile(CROW_ICON, large, why)) << why;
    auto check = [&](const datafiles::Picture& icon, int size) {
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        EXPECT_EQ(icon.alpha(0, 0) + icon.alpha(size - 1, size - 1), 0) << "rounded corners";
        // The same picture: the sky at the top right as light, the crow's body as dark, where
        // the large icon has them.
        const auto at = [&](int x, int y) {
            return luminance(icon.pixel(x * size / 256, y * size / 256));
        };
        EXPECT_NEAR(at(214, 40), luminance(large.pixel(214, 40)), 40.0);
        EXPECT_LT(at(85, 150), at(214, 40) - 60.0) << "the crow against the sky";
    };
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        datafiles::Picture icon;
        const std::string edge = std::to_string(size);
        ASSERT_TRUE(datafiles::loadPictureFile(
            std::string(CROW_ICON_THEME) + "/" + edge + "x" + edge + "/apps/crow-of-tarnvik.png",
            icon, why))
            << why;
        check(icon, size);
    }
    SCOPED_TRACE("window icon");
    check(load("WindowIcon.png"), 128);
}

TEST(InterfacePictures, SmallPicturesAreWhereTheCodeTakesThem) {
    datafiles::Picture cursor = load("Cursor.png");
    EXPECT_GT(cursor.alpha(2, 2), 128) << "the pointer's tip is its hot spot at the top left";
    EXPECT_EQ(cursor.alpha(30, 30), 0);
    datafiles::Picture cat = load("Cat.png");
    EXPECT_GT(opaqueCount(cat, 0, 0, 72, 70), 1500);
    EXPECT_EQ(opaqueCount(cat, 72, 0, 56, 128) + opaqueCount(cat, 0, 70, 72, 58), 0);
    datafiles::Picture missile = load("NuclearMissile.png");
    EXPECT_EQ(opaqueCount(missile, 14, 0, 2, 64) + opaqueCount(missile, 0, 58, 14, 6), 0);
    EXPECT_GT(opaqueCount(missile, 0, 50, 14, 8), 10) << "the nose is at the bottom";
    datafiles::Picture frame = load("TopplistaRam.png");
    // The frame is drawn over the list's rows: clear where they show, solid above and below,
    // where rows scroll in and out.
    EXPECT_EQ(frame.alpha(270, 160), 0) << "the rows show through the list's window";
    EXPECT_EQ(frame.alpha(21, 41) + frame.alpha(530, 294), 0);
    EXPECT_EQ(frame.alpha(270, 35), 255) << "the band above the list is solid";
    EXPECT_EQ(frame.alpha(270, 305), 255) << "the footer under the list is solid";
    EXPECT_GT(frame.alpha(1, 173) + frame.alpha(3, 173), 200) << "the panel has a border";
}

}  // namespace
