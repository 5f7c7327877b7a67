// The game's font, as the asset generator makes it: metrics and texture fit together.
#include <gtest/gtest.h>

#include "engine/FontManager.h"
#include "engine/GraphicsEngine.h"
#include "support/GLWindow.h"
#include "support/TestLog.h"

namespace {

class FontGameDataTest : public GLTest {};

TEST_F(FontGameDataTest, TheGameFontHasMetricsForItsTexture) {
    // The log is opened before the font loads, so that lines written during loading are caught by
    // the count at the end.
    TestLog log(CROW_TEST_LOG);
    const std::u16string name = u"Graphics/FranklinGothicDemiCond18";
    const Font& font = FontManager::Get().GetFont(name);
    EXPECT_GT(font.cellSize, 0);
    EXPECT_GT(font.lineHeight, 0);
    // Looping over a string literal also visits its closing zero, which the check below skips.
    for (char16_t code : u"AZaz09") {
        if (code != 0) {
            EXPECT_GT(font.GetWidth(code), 0) << static_cast<int>(code);
            EXPECT_LE(font.GetWidth(code), font.cellSize) << static_cast<int>(code);
        }
    }
    const Texture* texture = GraphicsEngine::Get().LoadTexture(name + u".png");
    ASSERT_NE(texture, nullptr) << log.Contents();
    // The texture is a grid of 16 by 16 cells, one for each of the 256 codes, so its sides follow
    // from the cell size.
    EXPECT_EQ(texture->width, 16u * static_cast<unsigned>(font.cellSize));
    EXPECT_EQ(texture->height, 16u * static_cast<unsigned>(font.cellSize));
    EXPECT_EQ(log.LineCount(), 0) << log.Contents();
}

}  // namespace
