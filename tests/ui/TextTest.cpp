#include <cmath>

#include "engine/GraphicsEngine.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "ui/IUIText.h"
#include "ui/ToolkitFixture.h"

namespace {

using TextTest = ToolkitTest;

// Sprites keep their place in GL units, so pixel positions come back with float round-off.
::testing::AssertionResult At(const Sprite* glyph, float x, float y) {
    const Vector2 at = TopLeft(glyph);
    if (std::fabs(at.x - x) < 1e-3f && std::fabs(at.y - y) < 1e-3f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "glyph at (" << at.x << ", " << at.y << ")";
}

// Fixture font: advance 5 for A, 7 for B, 4 for C, 3 otherwise; cell 8; line height 10.
TEST_F(TextTest, CentredLinesAreLaidOutFromTheTruncatedAnchor) {
    IUIText* text =
        Make<IUIText>(kFixtureFont, u"AB\nC", 30u, Vector2{100.4f, 50.6f}, Color{0, 0, 1, 1}, true);
    const auto& glyphs = text->GetGlyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    // Line 1 is (5 + 1) + (7 + 1) = 14 wide, line 2 is 5; the anchor rounds to (100, 51) and
    // the lines sit half a cell higher.
    const Vector2 expected[] = {{93, 47}, {99, 47}, {98, 57}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(At(glyphs[i], expected[i].x, expected[i].y)) << "glyph " << i;
        EXPECT_EQ(glyphs[i]->width, kFixtureCell);
        EXPECT_EQ(glyphs[i]->blue, 1.0f);
        EXPECT_EQ(glyphs[i]->red, 0.0f);
    }
    EXPECT_EQ(text->GetSize().x, 14.0f);
    EXPECT_EQ(text->GetSize().y, 2.0f * kFixtureLineHeight);

    // Left-aligned, every line starts at the anchor.
    IUIText* left = Make<IUIText>(kFixtureFont, u"AB\nC", 30u, Vector2{100, 50});
    EXPECT_TRUE(At(left->GetGlyphs()[0], 100, 46));
    EXPECT_TRUE(At(left->GetGlyphs()[2], 100, 56));
}

TEST_F(TextTest, GlyphsShowTheFontCellOfTheCodesLowByte) {
    // 0x141 has the low byte 0x41 ('A'): row 4, column 1 of the 16 x 16 grid.
    IUIText* text = Make<IUIText>(kFixtureFont, std::u16string(1, u'\u0141'), 30u, Vector2{});
    ASSERT_EQ(text->GetGlyphs().size(), 1u);
    const Sprite* glyph = text->GetGlyphs()[0];
    const float side = 16.0f * kFixtureCell;
    EXPECT_FLOAT_EQ(glyph->textureCoordinates[4], 1 * kFixtureCell / side);  // left
    EXPECT_FLOAT_EQ(glyph->textureCoordinates[1], 4 * kFixtureCell / side);  // top
    EXPECT_EQ(text->GetSize().x, 6.0f);                                      // advance of 'A' + 1
}

TEST_F(TextTest, ShorterTextsHandSurplusGlyphsBackToThePool) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    IUIText* text = Make<IUIText>(kFixtureFont, u"0123456789", 30u, Vector2{10, 10});
    ASSERT_EQ(text->GetGlyphs().size(), 10u);
    const std::size_t pool = engine.GetPoolSize();
    const Sprite* first = text->GetGlyphs()[0];

    text->SetText(u"abc");
    EXPECT_EQ(text->GetGlyphs().size(), 3u);
    EXPECT_EQ(engine.GetPoolSize(), pool + 7);
    EXPECT_EQ(text->GetGlyphs()[0], first);  // kept, not remade
    EXPECT_EQ(DrawnSpritesInLayer(30), 3u);

    // Line feeds take no glyph.
    text->SetText(u"a\n\nb");
    EXPECT_EQ(text->GetGlyphs().size(), 2u);
    EXPECT_EQ(text->GetSize().y, 3.0f * kFixtureLineHeight);
}

TEST_F(TextTest, AHiddenTextStaysHiddenWhenItGrows) {
    IUIText* text = Make<IUIText>(kFixtureFont, u"ab", 30u, Vector2{10, 10});
    text->Hide();
    text->SetText(u"abcdef");
    EXPECT_FALSE(text->IsVisible());
    EXPECT_EQ(DrawnSpritesInLayer(30), 0u);
    text->Show();
    EXPECT_EQ(DrawnSpritesInLayer(30), 6u);
}

TEST_F(TextTest, MovingOrCentringLaysTheTextOutAgain) {
    IUIText* text = Make<IUIText>(kFixtureFont, u"AB", 30u, Vector2{100, 50});
    text->SetPosition(200, 80);
    EXPECT_TRUE(At(text->GetGlyphs()[0], 200, 76));
    text->SetCentered(false);  // centring goes on whatever the argument
    EXPECT_TRUE(text->IsCentred());
    EXPECT_TRUE(At(text->GetGlyphs()[0], 193, 76));
    // The tree's update keeps the text where it was put.
    frames::Run();
    EXPECT_TRUE(At(text->GetGlyphs()[0], 193, 76));
}

TEST_F(TextTest, TheGameFontGivesGlyphsOfItsCellSize) {
    IUIText* text = Make<IUIText>(kGameFont, u"Score", 30u, Vector2{10, 10});
    ASSERT_EQ(text->GetGlyphs().size(), 5u);
    const Sprite* glyph = text->GetGlyphs()[0];
    ASSERT_NE(glyph->texture, nullptr);
    EXPECT_GT(glyph->width, 0.0f);
    EXPECT_EQ(glyph->texture->width, 16u * static_cast<unsigned>(glyph->width));
    EXPECT_GT(text->GetSize().x, 0.0f);
}

}  // namespace
