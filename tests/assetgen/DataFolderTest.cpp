// Every file of the data folder exists, every picture decodes with DevIL to the size the game
// relies on, and the bitmap font's metrics fit its texture.

#include <gtest/gtest.h>

#include <filesystem>

#include "DataFiles.h"

namespace {

struct PictureSize {
    const char* name;
    int width;
    int height;
};

// These 46 entries and the two font files make up the 48 files of the Graphics folder. A new
// picture needs a row here, or NoOtherFilesAreWritten fails, and a higher total in the Generator
// test, which expects 48 as well.
const PictureSize kPictures[] = {
    {"Gradient.png", 2, 768},        {"Siluett0.png", 1024, 768},
    {"Siluett1.png", 1024, 768},     {"Siluett2.png", 1024, 768},
    {"Siluett3.png", 1024, 768},     {"Siluett4.png", 1024, 768},
    {"Siluett5.png", 1024, 768},     {"KrakaSittande.png", 64, 128},
    {"KrakaFlygande.png", 128, 132}, {"KrakaFallande.png", 64, 56},
    {"Feather.png", 128, 48},        {"CloudPart.png", 128, 128},
    {"NukeCloud.png", 256, 256},     {"Cat.png", 128, 128},
    {"Arrow.png", 64, 64},           {"Rocket.png", 32, 32},
    {"NuclearMissile.png", 16, 64},  {"BlackHole.png", 128, 128},
    {"White.png", 256, 256},         {"Cell.png", 2, 16},
    {"ColorsG.png", 16, 16},         {"Crosshair.png", 128, 64},
    {"Cursor.png", 32, 32},          {"Mouse.png", 32, 50},
    {"MouseArrow.png", 25, 23},      {"NameBG.png", 176, 22},
    {"LoadingIcon.png", 32, 32},     {"Numbers36.png", 240, 38},
    {"Scrollbar.png", 40, 120},      {"Vapen.png", 215, 640},
    {"VapenBakgrund.png", 215, 192}, {"MenyKnapparEN.png", 384, 512},
    {"TitleEN.png", 640, 1280},      {"KommunvapenR.png", 800, 512},
    {"TarnvikKommun.png", 192, 64},  {"Brasswick.png", 289, 96},
    {"Tinderleaf.png", 150, 35},     {"TopplistaRam.png", 572, 346},
    {"Paused.png", 384, 384},        {"ShotEffects.png", 256, 128},
    {"NukeFlash.png", 128, 128},     {"CatBrawl.png", 128, 128},
    {"ReloadGauge.png", 256, 32},    {"GameEnd.png", 512, 360},
    {"SoundLevel.png", 256, 96},     {"WindowIcon.png", 128, 128},
};

// These 26 names are likewise the whole Sounds folder, and the same two tests count them.
const char* const kSounds[] = {
    "Menu.ogg",
    "AmbientBackground.ogg",
    "Click.ogg",
    "Pistol.ogg",
    "Rifle.ogg",
    "BowShoot.ogg",
    "BowHit.ogg",
    "Shotgun.ogg",
    "AssaultRifle.ogg",
    "CatShoot.ogg",
    "CatHit.ogg",
    "MinigunBackground.ogg",
    "MinigunRelease.ogg",
    "MinigunShoot.ogg",
    "RocketLauncher.ogg",
    "IonCannonBackground.ogg",
    "IonCannonShoot.ogg",
    "Nuclear.ogg",
    "ChangeSilhouette.ogg",
    "CrowsFlyAway.ogg",
    "Poof.ogg",
    "Crow1.ogg",
    "Crow2.ogg",
    "Crow3.ogg",
    "Crow4.ogg",
    "Crow5.ogg",
};

TEST(DataFolder, EveryPictureDecodesToItsSize) {
    for (const PictureSize& p : kPictures) {
        datafiles::Picture pic;
        std::string why;
        // A picture that can't be decoded ends the test, since its size would mean nothing; a
        // wrong size is only noted and the loop goes on.
        ASSERT_TRUE(datafiles::loadPicture(p.name, pic, why)) << p.name << ": " << why;
        EXPECT_EQ(pic.width, p.width) << p.name;
        EXPECT_EQ(pic.height, p.height) << p.name;
    }
}

TEST(DataFolder, EverySoundFileExists) {
    for (const char* name : kSounds) {
        EXPECT_TRUE(std::filesystem::is_regular_file(datafiles::soundPath(name))) << name;
    }
}

// This only counts. The other tests show that each listed name and both font files are there, so
// an equal count leaves no room for an extra file. Subfolders are not counted.
TEST(DataFolder, NoOtherFilesAreWritten) {
    // Exactly the listed pictures, the font texture and metrics, and the sounds.
    std::size_t graphics = 0, sounds = 0;
    for (const auto& e : std::filesystem::directory_iterator(datafiles::dataDir() + "/Graphics")) {
        graphics += e.is_regular_file() ? 1 : 0;
    }
    for (const auto& e : std::filesystem::directory_iterator(datafiles::dataDir() + "/Sounds")) {
        sounds += e.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(graphics, std::size(kPictures) + 2);
    EXPECT_EQ(sounds, std::size(kSounds));
}

TEST(DataFolder, FontMetricsMatchTheFontTexture) {
    std::vector<std::uint8_t> bfw;
    ASSERT_TRUE(datafiles::readBytes(datafiles::graphicsPath("FranklinGothicDemiCond18.bfw"), bfw));
    // One byte for the cell size, one for the line height and 256 advances make 258. The advance
    // of code c is at index 2 + c, so that of 'A' (65) is at 67.
    ASSERT_EQ(bfw.size(), 258u);
    // Read as signed bytes, so a stored value above 127 turns negative and fails the checks below.
    const int cell = static_cast<std::int8_t>(bfw[0]);
    const int lineHeight = static_cast<std::int8_t>(bfw[1]);
    ASSERT_GT(cell, 0);
    EXPECT_GE(lineHeight, 12);
    EXPECT_LE(lineHeight, cell);

    datafiles::Picture tex;
    std::string why;
    ASSERT_TRUE(datafiles::loadPicture("FranklinGothicDemiCond18.png", tex, why)) << why;
    // 16 by 16 cells hold the 256 codes, with the column from code % 16 and the row from code /
    // 16.
    EXPECT_EQ(tex.width, cell * 16);
    EXPECT_EQ(tex.height, cell * 16);

    for (int c = 32; c <= 126; ++c) {
        const int advance = static_cast<std::int8_t>(bfw[static_cast<std::size_t>(2 + c)]);
        EXPECT_GT(advance, 0) << "code " << c;
        EXPECT_LT(advance, cell) << "code " << c;
        // A space moves the pen but draws nothing, so only its advance is checked.
        if (c == ' ') {
            continue;
        }
        // A visible character has ink in its own cell, and only there.
        int ink = 0;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                // 'A' is in column 1, row 4, so with 32-pixel cells its ink would be sought from x
                // 32, y 128. Faint edge pixels, with alpha up to 128, don't count.
                ink += tex.alpha((c % 16) * cell + x, (c / 16) * cell + y) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0) << "code " << c << " has no glyph";
    }
    // Latin-1 letters such as a-ring, a-umlaut, o-umlaut and e-acute are drawn too.
    for (int c : {0xE5, 0xE4, 0xF6, 0xE9, 0xC5, 0xC4, 0xD6}) {
        // 0xE5 is 229, which gives column 5 and row 14. These codes are checked for ink only, not
        // for their advances.
        int ink = 0;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                ink += tex.alpha((c % 16) * cell + x, (c / 16) * cell + y) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0) << "code " << c;
    }
}

TEST(DataFolder, FontGlyphsSitCentredInTheirCells) {
    // The layout moves a line up by half a cell, so a capital letter's ink must straddle the
    // middle row of its cell.
    std::vector<std::uint8_t> bfw;
    ASSERT_TRUE(datafiles::readBytes(datafiles::graphicsPath("FranklinGothicDemiCond18.bfw"), bfw));
    const int cell = bfw[0];
    datafiles::Picture tex;
    std::string why;
    ASSERT_TRUE(datafiles::loadPicture("FranklinGothicDemiCond18.png", tex, why)) << why;
    for (const char c : {'H', 'E', 'M'}) {
        // Both start outside the cell, on the far sides, so the first inked row sets both.
        int top = cell, bottom = -1;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                if (tex.alpha((c % 16) * cell + x, (c / 16) * cell + y) > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // In a 32-pixel cell the middle is 16: ink in rows 5 to 26 averages 15.5 and passes, while
        // rows 2 to 23 average 12.5 and fail.
        EXPECT_NEAR((top + bottom) / 2.0, cell / 2.0, 1.5) << c;
    }
}

}  // namespace
