// Sprites are drawn only over the parts of their texture rectangle that hold texels with alpha,
// with nearest filtering where they are drawn texel for pixel: the pixels must stay those of the
// whole quad drawn with linear filtering.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/DrawableObject.h"
#include "engine/GraphicsEngine.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "support/GLWindow.h"
#include "support/PngWriter.h"
#include "support/WholeQuad.h"

namespace {

struct BoxCase {
    const char* name;
    int query[4];  // left, top, right, bottom
    bool found;
    int box[4];
};

// Alpha only at (2, 0), (65, 1) and (69, 2) of a 70 x 3 image: the rows cross a 64-texel word.
TEST(TextureCoverageTest, CoveredBoxIsTheTightestAroundTexelsWithAlpha) {
    Texture texture;
    texture.width = 70;
    texture.height = 3;
    std::vector<std::uint8_t> rgba(70 * 3 * 4, 255);
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 0;
    }
    for (const auto& [x, y] : {std::pair{2, 0}, {65, 1}, {69, 2}}) {
        rgba[(static_cast<std::size_t>(y) * 70 + static_cast<std::size_t>(x)) * 4 + 3] = 1;
    }
    texture.RecordCoverage(rgba.data());
    EXPECT_FALSE(texture.opaque);

    const BoxCase cases[] = {
        {"the whole image", {0, 0, 70, 3}, true, {2, 0, 70, 3}},
        {"a query reaching beyond the image is clipped", {-5, -5, 100, 100}, true, {2, 0, 70, 3}},
        {"between the texels: none", {3, 0, 65, 3}, false, {}},
        {"the second word alone", {64, 0, 70, 2}, true, {65, 1, 66, 2}},
        {"right edge excluded", {60, 0, 69, 3}, true, {65, 1, 66, 2}},
        {"one texel", {69, 2, 70, 3}, true, {69, 2, 70, 3}},
        {"empty query", {10, 1, 10, 2}, false, {}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        int box[4] = {-1, -1, -1, -1};
        ASSERT_EQ(texture.FindCoveredBox(c.query[0], c.query[1], c.query[2], c.query[3], box),
                  c.found);
        if (c.found) {
            EXPECT_EQ(std::vector<int>(box, box + 4), std::vector<int>(c.box, c.box + 4));
        }
    }

    // Without a record every texel counts: the clipped query itself.
    Texture unrecorded;
    unrecorded.width = 8;
    unrecorded.height = 8;
    int box[4] = {};
    ASSERT_TRUE(unrecorded.FindCoveredBox(-2, 3, 5, 20, box));
    EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{0, 3, 5, 8}));
}

// Fragments drawn between Begin and End (depth testing is off, so every drawn fragment counts).
class FragmentCounter {
public:
    FragmentCounter() {
        genQueries = reinterpret_cast<GenQueries>(SDL_GL_GetProcAddress("glGenQueries"));
        beginQuery = reinterpret_cast<BeginQuery>(SDL_GL_GetProcAddress("glBeginQuery"));
        endQuery = reinterpret_cast<EndQuery>(SDL_GL_GetProcAddress("glEndQuery"));
        getResult = reinterpret_cast<GetResult>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
        if (genQueries != nullptr) {
            genQueries(1, &query);
        }
    }
    bool Usable() const { return genQueries && beginQuery && endQuery && getResult && query != 0; }
    void Begin() { beginQuery(kSamplesPassed, query); }
    unsigned int End() {
        endQuery(kSamplesPassed);
        unsigned int count = 0;
        getResult(query, kQueryResult, &count);
        return count;
    }

private:
    static constexpr unsigned int kSamplesPassed = 0x8914;
    static constexpr unsigned int kQueryResult = 0x8866;
    using GenQueries = void (*)(int, unsigned int*);
    using BeginQuery = void (*)(unsigned int, unsigned int);
    using EndQuery = void (*)(unsigned int);
    using GetResult = void (*)(unsigned int, unsigned int, unsigned int*);
    GenQueries genQueries = nullptr;
    BeginQuery beginQuery = nullptr;
    EndQuery endQuery = nullptr;
    GetResult getResult = nullptr;
    unsigned int query = 0;
};

// The sprite drawn as the engine drew every sprite before it trimmed them: the whole quad, one
// strip, linear filtering, the colour modulated and the layer's blending.
void DrawWholeQuad(const Sprite& sprite) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    glClearColor(engine.clearRed, engine.clearGreen, engine.clearBlue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(sprite.layer->blendSource, sprite.layer->blendDestination);
    glBindTexture(GL_TEXTURE_2D, sprite.texture->glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    DrawSpriteAsWholeQuad(sprite, Color{}, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

struct TrimCase {
    const char* name;
    const char16_t* texture;
    float place[4];  // x, y (the top-left corner, or the centre when turned), scale, angle
    Rect rect;
    Color color;
    unsigned int blend[2];  // the layer's source and destination factors
    bool trimmed;           // fewer fragments than the whole quad
    bool scaled = false;    // the picture scaled into the window, as in full screen
};

// A 24 x 20 texture, transparent magenta but for an island of opaque and half-transparent
// texels at columns 9-14 and rows 6-11 and a bar on its right edge; drawn in many ways, the
// engine's frame must equal the whole quad's, pixel for pixel, and trimming must leave fragments
// out where blending lets it.
TEST_F(GLTest, TrimmedSpritesDrawTheWholeQuadsPixelsWithFewerFragments) {
    FragmentCounter counter;
    ASSERT_TRUE(counter.Usable());
    constexpr int kWidth = 260;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The islands, and a bar on the right edge that a rectangle reaching past the left
            // edge shows wrapped around.
            const bool island = (x >= 9 && x <= 14 && y >= 6 && y <= 11) ||
                                (x >= 80 && x <= 95 && y >= 3 && y <= 8) ||
                                (x >= 200 && x <= 204 && y >= 10 && y <= 16) ||
                                (x == kWidth - 1 && y >= 2 && y <= 4);
            const int alpha = !island ? 0 : (x + y) % 4 == 0 ? 128 : 255;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(island ? x : 255),
                                     static_cast<std::uint8_t>(island ? y * 12 : 0),
                                     static_cast<std::uint8_t>(island ? 90 : 255),
                                     static_cast<std::uint8_t>(alpha)});
        }
    }
    ASSERT_TRUE(WriteTextureFile("Graphics/TrimIsland.png", kWidth, 20, rgba));
    ASSERT_TRUE(WriteTextureFile("Graphics/TrimWhite.png", 8, 8, SolidImage(8, 8, 255, 255, 255)));
    const char16_t* const kIsland = u"Graphics/TrimIsland.png";
    const char16_t* const kWhite = u"Graphics/TrimWhite.png";

    const Color white{1, 1, 1, 1};
    constexpr unsigned int kUsual[2] = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // clang-format off
    const TrimCase cases[] = {
        {"texel for pixel at whole pixels", kIsland, {100, 100, 1, 0}, {2, 1, 20, 17}, white,
         {kUsual[0], kUsual[1]}, true},
        {"texel for pixel in a picture scaled into the window", kIsland, {100, 100, 1, 0},
         {2, 1, 20, 17}, white, {kUsual[0], kUsual[1]}, true, true},
        {"scaled at a fractional place", kIsland, {200.3f, 150.6f, 5.7f, 0}, {2, 1, 20, 17},
         white, {kUsual[0], kUsual[1]}, true},
        {"turned, mirrored and tinted", kIsland, {400.5f, 300.25f, 4.2f, 33}, {22, 1, -20, 17},
         {0.5f, 1.0f, 0.8f, 0.7f}, {kUsual[0], kUsual[1]}, true},
        {"a wide rectangle cut into columns", kIsland, {100.4f, 500.7f, 1.7f, 0},
         {0, 0, 260, 20}, white, {kUsual[0], kUsual[1]}, true},
        {"additive blending from source alpha", kIsland, {300.7f, 200.2f, 3.3f, 0},
         {0, 0, 24, 20}, white, {GL_SRC_ALPHA, GL_ONE}, true},
        {"additive blending: transparent texels add their colour", kIsland,
         {300.7f, 200.2f, 3.3f, 0}, {0, 0, 24, 20}, white, {GL_ONE, GL_ONE}, false},
        {"an all-white texture: the colour alone", kWhite, {250.2f, 100.7f, 9.1f, 0},
         {0, 0, 8, 8}, {0.3f, 0.9f, 0.6f, 0.55f}, {kUsual[0], kUsual[1]}, false},
        {"a rectangle wrapping past the edge", kIsland, {150.5f, 400.5f, 4.0f, 0},
         {-4, 0, 24, 20}, white, {kUsual[0], kUsual[1]}, false},
    };
    // clang-format on
    GraphicsEngine& engine = GraphicsEngine::Get();
    engine.clearRed = 0.2f;
    engine.clearGreen = 0.6f;
    engine.clearBlue = 0.4f;
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = std::make_unique<DrawableObject>(c.texture, 30, c.place[0], c.place[1]);
        object->SetSize(std::abs(c.rect.width), c.rect.height);
        object->SetTextureRect(c.rect);
        object->SetColor(c.color);
        if (c.place[3] != 0.0f) {
            object->SetCentered(true);
            object->SetRotation(c.place[3]);
        }
        object->SetScale(c.place[2]);
        Sprite& sprite = *object->GetSprite();
        ASSERT_NE(sprite.layer, nullptr);
        sprite.layer->blendSource = c.blend[0];
        sprite.layer->blendDestination = c.blend[1];

        // 717 x 538 drawable pixels for the 1024 x 768 of the picture.
        engine.SetViewport(c.scaled ? PixelRect{0, 0, 717, 538} : PixelRect{0, 0, 1024, 768});
        counter.Begin();
        DrawWholeQuad(sprite);
        const unsigned int wholeFragments = counter.End();
        const std::vector<std::uint8_t> whole = GLWindow::ReadFrame();
        counter.Begin();
        engine.Render();
        const unsigned int drawnFragments = counter.End();
        const std::vector<std::uint8_t> drawn = GLWindow::ReadFrame();

        // The engine turns corners on the CPU, the whole quad through GL's matrices: a turned
        // edge may round to the other side of a pixel's centre here and there.
        std::size_t differing = 0;
        int largest = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const int difference = std::abs(int{whole[i]} - int{drawn[i]});
            differing += difference != 0 ? 1 : 0;
            largest = std::max(largest, difference);
        }
        EXPECT_LE(largest, 1) << differing << " channels differ from the whole quad's";
        EXPECT_LE(differing, c.place[3] == 0.0f ? 0u : 16u);
        ASSERT_GT(wholeFragments, 0u);
        if (c.trimmed) {
            EXPECT_LT(drawnFragments * 2, wholeFragments);
        } else {
            EXPECT_EQ(drawnFragments, wholeFragments);
        }
    }
    engine.SetViewport(PixelRect{0, 0, 1024, 768});
    engine.clearRed = engine.clearGreen = engine.clearBlue = 1.0f;
}

}  // namespace
