// Loading bitmap fonts: metrics from the ".bfw" data file, the texture through the cache, glyph
// cells, and the tolerance for (and the log lines about) missing or short metrics files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FontManager.h"
#include "engine/GraphicsEngine.h"
#include "support/GLWindow.h"
#include "support/PngWriter.h"
#include "support/TestLog.h"

namespace {

namespace fs = std::filesystem;

std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

void WriteMetrics(const std::string& font, const std::vector<unsigned char>& bytes) {
    const fs::path path = "Source/" + font + ".bfw";
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good());
}

class FontManagerTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        GraphicsEngine::Get().textureLoadFailed = false;
    }

    // A font texture of 16 x 16 cells of 2 pixels and the given metrics file.
    void WriteFont(const std::string& font, const std::vector<unsigned char>& metrics) {
        ASSERT_TRUE(WriteTextureFile(font + ".png", 32, 32, SolidImage(32, 32, 255, 255, 255)));
        WriteMetrics(font, metrics);
    }

    FontManager& fonts = FontManager::Get();
};

TEST_F(FontManagerTest, MetricsComeFromTheFileAndTheTextureIsCached) {
    std::vector<unsigned char> metrics = {32, 40};
    for (int code = 0; code < 256; ++code) {
        metrics.push_back(static_cast<unsigned char>(code % 100));
    }
    metrics[2 + 200] = 0xF6;  // widths are signed bytes: -10
    const std::string name = "Graphics/Complete";
    WriteFont(name, metrics);

    TestLog log;
    const Font& font = fonts.GetFont(Wide(name));
    EXPECT_EQ(font.name, Wide(name));
    EXPECT_EQ(font.cellSize, 32);
    EXPECT_EQ(font.lineHeight, 40);
    ASSERT_EQ(font.widths.size(), 256u);
    EXPECT_EQ(font.widths[65], 65);
    EXPECT_EQ(font.widths[199], 99);
    EXPECT_EQ(font.widths[255], 55);
    EXPECT_EQ(font.GetWidth(200), -10);
    // Characters above 255 use their low byte.
    EXPECT_EQ(font.GetWidth(0x0100 + 65), 65);
    EXPECT_EQ(log.LineCount(), 0) << log.Contents();

    // The glyph texture is in the cache: it is found without its file.
    fs::remove("Source/" + name + ".png");
    EXPECT_NE(GraphicsEngine::Get().LoadTexture(Wide(name) + u".png"), nullptr);
    EXPECT_FALSE(GraphicsEngine::Get().textureLoadFailed);
}

TEST_F(FontManagerTest, GlyphCellsAreLaidOutSixteenToARow) {
    Font font;
    font.cellSize = 32;
    const struct {
        char16_t code;
        Rect rect;
    } cases[] = {{u'A', {32, 128, 32, 32}},      {0, {0, 0, 32, 32}},
                 {15, {480, 0, 32, 32}},         {16, {0, 32, 32, 32}},
                 {255, {480, 480, 32, 32}},      {0x0141, {32, 128, 32, 32}},
                 {u'\u00e4', {128, 448, 32, 32}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        const Rect rect = font.GetGlyphRect(c.code);
        EXPECT_FLOAT_EQ(rect.x, c.rect.x);
        EXPECT_FLOAT_EQ(rect.y, c.rect.y);
        EXPECT_FLOAT_EQ(rect.width, c.rect.width);
        EXPECT_FLOAT_EQ(rect.height, c.rect.height);
    }
}

TEST_F(FontManagerTest, MissingShortOrEmptyMetricsLeaveZerosAndAreLogged) {
    const std::string shortFile = " are shorter than 258 bytes";
    std::vector<unsigned char> zeroCell(258, 5);
    zeroCell[0] = 0;
    const struct {
        std::string name;
        bool present;
        std::vector<unsigned char> bytes;
        int cellSize;
        int lineHeight;
        std::int8_t width;
        std::string logged;  // after "Font Manager - " and the file name
    } cases[] = {
        {"Graphics/TwoBytes", true, {24, 30}, 24, 30, 0, shortFile},
        {"Graphics/OneByte", true, {24}, 24, 0, 0, shortFile},
        {"Graphics/NoBytes", true, {}, 0, 0, 0, shortFile},
        {"Graphics/HalfTable", true, std::vector<unsigned char>(130, 7), 7, 7, 0, shortFile},
        {"Graphics/ZeroCell", true, zeroCell, 0, 5, 5,
         " have a cell size or line height of 0 or less"},
        {"Graphics/NoMetrics", false, {}, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTextureFile(c.name + ".png", 32, 32, SolidImage(32, 32, 255, 255, 255)));
        if (c.present) {
            WriteMetrics(c.name, c.bytes);
        }
        TestLog log;
        const Font& font = fonts.GetFont(Wide(c.name));
        EXPECT_EQ(font.cellSize, c.cellSize);
        EXPECT_EQ(font.lineHeight, c.lineHeight);
        EXPECT_EQ(font.widths, std::vector<std::int8_t>(256, c.width));
        // The texts of such a font vanish or come out garbled: the log says which file is why.
        const std::string file = c.name + ".bfw";
        const std::string line = c.present ? "Font Manager - Font metrics " + file + c.logged
                                           : "Font Manager - Couldn't open font metrics " + file;
        EXPECT_TRUE(log.Contains(line + "\n")) << log.Contents();
        EXPECT_EQ(log.LineCount(), 1) << log.Contents();
    }
}

TEST_F(FontManagerTest, ANameIsLoadedOnceAndNamesMatchExactly) {
    const std::string name = "Graphics/Shared";
    WriteFont(name, {20, 22});
    const Font* first = &fonts.GetFont(Wide(name));
    const std::size_t count = fonts.GetFontCount();

    // A changed file does not matter any more: the record is not read again.
    WriteMetrics(name, {50, 60});
    const Font& again = fonts.GetFont(Wide(name));
    EXPECT_EQ(&again, first);
    EXPECT_EQ(again.cellSize, 20);
    EXPECT_EQ(fonts.GetFontCount(), count);

    // Another spelling is another font (and, on this file system, another file).
    const Font& other = fonts.GetFont(u"Graphics/shared");
    EXPECT_EQ(other.cellSize, 0);
    EXPECT_EQ(fonts.GetFontCount(), count + 1);
}

TEST_F(FontManagerTest, AMissingTextureIsReportedByTheCacheAndTheFontStillLoads) {
    const std::string name = "Graphics/NoTexture";
    WriteMetrics(name, {16, 18});
    TestLog log;
    const Font& font = fonts.GetFont(Wide(name));
    EXPECT_EQ(font.cellSize, 16);
    EXPECT_TRUE(GraphicsEngine::Get().textureLoadFailed);
    EXPECT_TRUE(log.Contains("Graphics/NoTexture.png")) << log.Contents();
}

}  // namespace
