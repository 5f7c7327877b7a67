// Drawing order, batch bookkeeping and layer lifetime, checked on rendered pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/DrawableObject.h"
#include "engine/GraphicsEngine.h"
#include "support/GLWindow.h"
#include "support/PngWriter.h"

namespace {

struct Rgb {
    int r, g, b;
};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kWhite{255, 255, 255};

class GraphicsEngineTest : public GLTest {
protected:
    // Writes the image file and loads it into the engine's cache. Tests call this before they make
    // a Quad with the same name, or the quad would find no texture.
    static Texture* Solid(const std::string& name, Rgb c) {
        // An ASSERT can't be used here, because it returns without a value and this function has
        // to return one.
        EXPECT_TRUE(WriteTextureFile(
            name, 8, 8,
            SolidImage(8, 8, static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                       static_cast<std::uint8_t>(c.b))));
        return GraphicsEngine::Get().LoadTexture(std::u16string(name.begin(), name.end()));
    }

    // A 100x100 quad showing the whole 8x8 texture with its top-left corner at (x, y).
    static std::unique_ptr<DrawableObject> Quad(const std::string& texture, std::uint32_t layer,
                                                float x, float y) {
        // The caller owns the quad. Destroying it takes its sprite out of the layer, which the
        // tests use to make layers vanish.
        auto object = std::make_unique<DrawableObject>(
            std::u16string(texture.begin(), texture.end()), layer, x, y);
        object->SetSize(100, 100);
        object->SetTextureRect(0, 0, 8, 8);
        return object;
    }

    // Renders a new frame and reads one pixel. Further checks on the same frame call ReadPixel
    // directly.
    static GLWindow::Pixel Draw(int x, int y) {
        GraphicsEngine::Get().Render();
        return GLWindow::ReadPixel(x, y);
    }
};

struct OrderCase {
    const char* name;
    const char* firstTexture;
    std::uint32_t firstLayer;
    Color firstTint;
    const char* secondTexture;
    std::uint32_t secondLayer;
    Color secondTint;
    Rgb expectedOnTop;
};

// The second quad is made after the first and overlaps it; which one ends up on top depends only
// on layer number, GL texture name and the order of becoming visible.
TEST_F(GraphicsEngineTest, OverlapShowsLayerThenTextureNameThenVisibilityOrder) {
    // Loaded red first, so red has the lower GL name.
    Texture* red = Solid("Graphics/OrderRed.png", kRed);
    Texture* blue = Solid("Graphics/OrderBlue.png", kBlue);
    Texture* white = Solid("Graphics/OrderWhite.png", kWhite);
    ASSERT_TRUE(red && blue && white);
    // The first case rests on this order. OpenGL doesn't promise rising names, so it is checked,
    // not assumed.
    ASSERT_LT(red->glName, blue->glName);

    const Color plain{1, 1, 1, 1};
    // In the first case blue is made first, but red has the lower GL name and is drawn before it,
    // so blue ends up on top. The second case tints one white texture, so both quads share a batch
    // and the later one wins.
    const OrderCase cases[] = {
        {"lower GL name first, whatever the creation order", "Graphics/OrderBlue.png", 20, plain,
         "Graphics/OrderRed.png", 20, plain, kBlue},
        {"same texture: shown later is drawn later", "Graphics/OrderWhite.png", 20,
         Color{0, 0, 1, 1}, "Graphics/OrderWhite.png", 20, Color{1, 0, 0, 1}, kRed},
        {"higher layer on top, whatever texture and creation order", "Graphics/OrderRed.png", 21,
         plain, "Graphics/OrderBlue.png", 20, plain, kRed},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The quads cover 100 to 200 and 150 to 250 on both axes, so (175, 175) lies in both and
        // (50, 50) in neither.
        auto first = Quad(c.firstTexture, c.firstLayer, 100, 100);
        first->SetColor(c.firstTint);
        auto second = Quad(c.secondTexture, c.secondLayer, 150, 150);
        second->SetColor(c.secondTint);
        EXPECT_TRUE(
            PixelNear(Draw(175, 175), c.expectedOnTop.r, c.expectedOnTop.g, c.expectedOnTop.b));
        EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(50, 50), 255, 255, 255));  // white clear
    }
    // Both quads of a case are destroyed at the end of its loop pass, and their layers go with
    // them.
    EXPECT_TRUE(GraphicsEngine::Get().GetLayers().empty());
}

TEST_F(GraphicsEngineTest, HiddenSpriteIsNotDrawnAndReturnsOnTopOfItsBatch) {
    ASSERT_NE(Solid("Graphics/HideWhite.png", kWhite), nullptr);
    // Three quads in one batch, drawn in the order a, b, c. All of them cover (175, 175), while
    // (125, 125) lies in a and c but outside b.
    auto a = Quad("Graphics/HideWhite.png", 20, 100, 100);
    a->SetColor(1, 0, 0, 1);
    auto b = Quad("Graphics/HideWhite.png", 20, 150, 150);
    b->SetColor(0, 0, 1, 1);
    auto c = Quad("Graphics/HideWhite.png", 20, 120, 120);
    c->SetColor(0, 1, 0, 1);
    ASSERT_TRUE(PixelNear(Draw(175, 175), 0, 255, 0));

    c->Hide();
    EXPECT_FALSE(c->IsVisible());
    EXPECT_TRUE(PixelNear(Draw(175, 175), 0, 0, 255)) << "hidden sprite drawn";
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(125, 125), 255, 0, 0));

    // a goes to the end of the drawing order, above b; c stays hidden.
    a->Hide();
    a->Show();
    EXPECT_TRUE(PixelNear(Draw(175, 175), 255, 0, 0));

    // Showing twice, or hiding an already hidden sprite, changes nothing.
    b->Show();
    c->Hide();
    EXPECT_TRUE(PixelNear(Draw(175, 175), 255, 0, 0));

    // Showing c again puts it at the end of the order, so it covers a and b.
    c->Show();
    EXPECT_TRUE(PixelNear(Draw(175, 175), 0, 255, 0));
}

// Works on a bare batch without drawing. The visible sprites stand at the front of the list in
// drawing order and visibleCount says how many there are; hidden ones follow behind them.
TEST_F(GraphicsEngineTest, BatchKeepsVisibleOrderThroughHideShowAndRemove) {
    Sprite a, b, c, d;
    d.visible = false;
    TextureBatch batch;
    // The hidden d is added between visible sprites to show that it doesn't end up in the front
    // part.
    for (Sprite* s : {&a, &d, &b, &c}) {
        batch.Add(s);
    }
    auto visible = [&] {
        return std::vector<Sprite*>(batch.sprites.begin(),
                                    batch.sprites.begin() + batch.visibleCount);
    };
    EXPECT_EQ(visible(), (std::vector<Sprite*>{&a, &b, &c}));
    // Hide and Show return whether they changed anything, so a repeated call gives false.
    EXPECT_TRUE(batch.Hide(&a));
    EXPECT_EQ(visible(), (std::vector<Sprite*>{&b, &c}));
    EXPECT_FALSE(batch.Hide(&a));
    EXPECT_TRUE(batch.Show(&d));
    EXPECT_TRUE(batch.Show(&a));
    EXPECT_EQ(visible(), (std::vector<Sprite*>{&b, &c, &d, &a}));
    EXPECT_FALSE(batch.Show(&a));
    // Taking a sprite out of the middle keeps the order of the rest, which a swap with the last
    // one would not.
    EXPECT_TRUE(batch.Remove(&c));
    EXPECT_EQ(visible(), (std::vector<Sprite*>{&b, &d, &a}));
    EXPECT_TRUE(batch.Hide(&b));
    EXPECT_TRUE(batch.Remove(&d));
    EXPECT_TRUE(batch.Remove(&a));
    EXPECT_EQ(batch.visibleCount, 0u);
    // Remove tells whether the sprite was visible, not whether it was found: b is hidden, so the
    // result is false although b is taken out.
    EXPECT_FALSE(batch.Remove(&b));
    EXPECT_TRUE(batch.sprites.empty());
}

TEST_F(GraphicsEngineTest, LayerGoesWithItsLastSpriteAndComesBackWithDefaults) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    ASSERT_NE(Solid("Graphics/LayerRed.png", kRed), nullptr);
    ASSERT_NE(Solid("Graphics/LayerBlue.png", kBlue), nullptr);
    auto red = Quad("Graphics/LayerRed.png", 40, 100, 100);
    auto blue = Quad("Graphics/LayerBlue.png", 40, 300, 100);
    DrawLayer* layer = engine.FindLayer(40);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->batches.size(), 2u);
    // The multiplier works per channel, so red (1, 0, 0) times green (0, 1, 0) gives black.
    layer->colorMultiplier = Color{0, 1, 0, 1};  // tints everything black or green
    EXPECT_TRUE(PixelNear(Draw(150, 150), 0, 0, 0));

    red.reset();
    ASSERT_EQ(engine.FindLayer(40), layer) << "layer dropped while a batch remains";
    EXPECT_EQ(layer->batches.size(), 1u);
    // The last batch goes and takes the layer with it. The layer pointer is not used after this.
    blue.reset();
    EXPECT_EQ(engine.FindLayer(40), nullptr);

    red = Quad("Graphics/LayerRed.png", 40, 100, 100);
    ASSERT_NE(engine.FindLayer(40), nullptr);
    EXPECT_TRUE(PixelNear(Draw(150, 150), 255, 0, 0)) << "new layer kept the old tint";
}

TEST_F(GraphicsEngineTest, SpriteWithoutTextureIsNeverDrawn) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    ASSERT_NE(Solid("Graphics/NoTexRed.png", kRed), nullptr);
    auto missing = Quad("Graphics/DoesNotExist.png", 45, 100, 100);
    // Without a texture there is no batch to join, so the sprite belongs to no layer. Hide and
    // Show still keep the visible flag.
    EXPECT_EQ(missing->GetSprite()->layer, nullptr);
    missing->Hide();
    missing->Show();
    EXPECT_TRUE(missing->IsVisible());
    EXPECT_TRUE(PixelNear(Draw(150, 150), 255, 255, 255));

    // Re-textured to something that fails: out of every batch, even after Show.
    auto object = Quad("Graphics/NoTexRed.png", 46, 100, 100);
    ASSERT_TRUE(PixelNear(Draw(150, 150), 255, 0, 0));
    // The failed load takes the sprite out of its batch. As it was the only one on layer 46, the
    // layer goes too.
    object->SetTexture(u"Graphics/AlsoMissing.png");
    object->Show();
    EXPECT_TRUE(object->IsVisible());
    EXPECT_EQ(engine.FindLayer(46), nullptr);
    EXPECT_TRUE(PixelNear(Draw(150, 150), 255, 255, 255));
    // The engine is shared with later tests, so the flag raised by the failed loads is cleared.
    engine.textureLoadFailed = false;
}

// Whether a rectangle of the damage (drawable pixels from the bottom-left) holds the virtual
// pixel (x, y) of the 1024x768 window (y downwards).
bool DamageCovers(const FrameDamage& damage, int x, int y) {
    const int glY = 767 - y;
    for (const PixelRect& r : damage.parts) {
        if (x >= r.x && x < r.x + r.width && glY >= r.y && glY < r.y + r.height) {
            return true;
        }
    }
    return false;
}

// A frame draws only what changed since the last one: nothing when nothing changed, the old and
// new places of a changed sprite when the back buffer keeps the frame, the whole frame when it
// does not or when something global changed.
TEST_F(GraphicsEngineTest, RenderChangesDrawsOnlyWhatChanged) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    ASSERT_NE(Solid("Graphics/DamageRed.png", kRed), nullptr);
    ASSERT_NE(Solid("Graphics/DamageBlue.png", kBlue), nullptr);
    engine.SetFrameKept(true);
    auto red = Quad("Graphics/DamageRed.png", 30, 100, 100);
    auto blue = Quad("Graphics/DamageBlue.png", 30, 600, 400);

    EXPECT_TRUE(engine.RenderChanges().whole) << "the first frame";
    EXPECT_TRUE(engine.RenderChanges().Nothing());

    red->SetPosition(130, 100);
    FrameDamage damage = engine.RenderChanges();
    ASSERT_FALSE(damage.whole);
    EXPECT_TRUE(DamageCovers(damage, 100, 150)) << "where the red quad was";
    EXPECT_TRUE(DamageCovers(damage, 229, 150)) << "where it is";
    EXPECT_FALSE(DamageCovers(damage, 650, 450)) << "the blue quad did not change";
    EXPECT_FALSE(DamageCovers(damage, 400, 300));
    // The back buffer holds the new frame: the red quad's old left edge is cleared again.
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(110, 150), 255, 255, 255));
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(225, 150), 255, 0, 0));
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(650, 450), 0, 0, 255));

    blue->Hide();
    damage = engine.RenderChanges();
    ASSERT_FALSE(damage.whole);
    EXPECT_TRUE(DamageCovers(damage, 650, 450)) << "a hidden sprite leaves its place";
    EXPECT_FALSE(DamageCovers(damage, 150, 150));
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(650, 450), 255, 255, 255));

    blue->Show();
    blue->SetColor(1, 1, 1, 0.5f);
    damage = engine.RenderChanges();
    EXPECT_TRUE(DamageCovers(damage, 650, 450)) << "a sprite shown and given a colour";
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(650, 450), 128, 128, 255, 3));

    // A change of what every pixel shows, and a frame forgotten, draw the whole frame.
    engine.clearRed = 0.0f;
    EXPECT_TRUE(engine.RenderChanges().whole) << "a new clear colour";
    engine.clearRed = 1.0f;
    EXPECT_TRUE(engine.RenderChanges().whole);
    engine.ForgetFrame();
    EXPECT_TRUE(engine.RenderChanges().whole) << "a forgotten frame";
    EXPECT_TRUE(engine.RenderChanges().Nothing());

    // Without the last frame in the back buffer, a change draws the whole frame, and no change
    // still draws nothing.
    engine.SetFrameKept(false);
    EXPECT_TRUE(engine.RenderChanges().whole);
    red->SetPosition(100, 100);
    EXPECT_TRUE(engine.RenderChanges().whole);
    EXPECT_TRUE(engine.RenderChanges().Nothing());
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(110, 150), 255, 0, 0));
}

// Sprites that stay as they are but change their drawing order (a new batch slips between
// them) draw the whole frame: their overlap shows another colour.
TEST_F(GraphicsEngineTest, RenderChangesDrawsWholeWhenTheOrderOfUnchangedSpritesChanges) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    ASSERT_NE(Solid("Graphics/SwapWhite.png", kWhite), nullptr);
    engine.SetFrameKept(true);
    auto under = Quad("Graphics/SwapWhite.png", 31, 100, 100);
    under->SetColor(1, 0, 0, 1);
    auto over = Quad("Graphics/SwapWhite.png", 31, 150, 150);
    over->SetColor(0, 0, 1, 1);
    engine.ForgetFrame();
    engine.RenderChanges();
    ASSERT_TRUE(PixelNear(GLWindow::ReadPixel(175, 175), 0, 0, 255));
    // Hidden and shown again, the red quad is drawn last, on top, unchanged itself.
    under->Hide();
    under->Show();
    EXPECT_TRUE(engine.RenderChanges().whole);
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(175, 175), 255, 0, 0));
    engine.SetFrameKept(false);
}

TEST_F(GraphicsEngineTest, PoolStartsAt3000AndGrowsWhenEmpty) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    ASSERT_TRUE(engine.Init(1024, 768));
    const std::size_t start = engine.GetPoolSize();
    EXPECT_EQ(start, 3000u);
    std::vector<Sprite*> taken;
    // Takes five more than the pool holds, so the last five calls have to make new sprites.
    for (std::size_t i = 0; i < start + 5; ++i) {
        taken.push_back(engine.AcquireSprite());
        ASSERT_NE(taken.back(), nullptr);
    }
    EXPECT_EQ(engine.GetPoolSize(), 0u);
    for (Sprite* s : taken) {
        engine.ReleaseSprite(s);
    }
    // Sprites made on demand join the pool when they are released, which leaves 3005 in it.
    EXPECT_EQ(engine.GetPoolSize(), start + 5);
}

}  // namespace
