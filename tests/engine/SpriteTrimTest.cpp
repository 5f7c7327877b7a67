// Sprites are drawn only over the parts of their texture rectangle that hold texels with alpha,
// with nearest filtering where they are drawn texel for pixel, and a vertical colour ramp as
// shaded colours: the pixels must stay those of the whole quad drawn with linear filtering (the
// ramp's within a step).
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

// A dithered vertical ramp, width x height, opaque: from (20, 200, 60) to (240, 40, 180) along a
// smooth curve, each texel a quarter step up or down in a checkerboard, so that the texels of a
// row differ by at most one step, as in the game's sky.
std::vector<std::uint8_t> DitheredRamp(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        const double t = (y + 0.5) / height;
        const double s = t * t * (3 - 2 * t);
        for (int x = 0; x < width; ++x) {
            const double dither = (x + y) % 2 == 0 ? 0.25 : -0.25;
            for (const auto& [from, to] : {std::pair{20, 240}, {200, 40}, {60, 180}}) {
                rgba.push_back(
                    static_cast<std::uint8_t>(std::lround(from + (to - from) * s + dither)));
            }
            rgba.push_back(255);
        }
    }
    return rgba;
}

// The ramp's colour (0-255) at a row centre, and whether the pieces run on from the top of the
// image to its bottom.
bool RampColour(const Texture& texture, float row, float out[3]) {
    float expectedTop = 0.0f;
    bool found = false;
    for (const Texture::RampPiece& piece : texture.ramp) {
        if (piece.top != expectedTop || piece.bottom <= piece.top) {
            return false;
        }
        expectedTop = piece.bottom;
        if (row >= piece.top && row < piece.bottom) {
            piece.ColourAt(row, out);
            for (int c = 0; c < 3; ++c) {
                out[c] *= 255.0f;
            }
            found = true;
        }
    }
    return found && expectedTop == static_cast<float>(texture.height);
}

TEST(TextureRampTest, AnImageOfNearlyUniformOpaqueRowsBecomesARampWithinAStepOfEveryTexel) {
    struct RampCase {
        const char* name;
        int width, height;
        std::vector<std::uint8_t> rgba;
        bool ramp;
    };
    std::vector<std::uint8_t> wideRows = DitheredRamp(2, 40);
    wideRows[40] += 2;  // row 5, column 0: two steps above column 1
    std::vector<std::uint8_t> translucent = DitheredRamp(2, 40);
    translucent[7 * 8 + 3] = 254;
    std::vector<std::uint8_t> hardEdge;
    for (int y = 0; y < 40; ++y) {
        const std::uint8_t v = y < 20 ? 0 : 255;
        hardEdge.insert(hardEdge.end(), {v, v, v, 255, v, v, v, 255});
    }
    const RampCase cases[] = {
        {"a dithered sky", 2, 768, DitheredRamp(2, 768), true},
        {"three columns", 3, 300, DitheredRamp(3, 300), true},
        {"too steep a curve for a straight piece to follow", 2, 5, DitheredRamp(2, 5), false},
        {"one colour", 4, 4, SolidImage(4, 4, 10, 20, 30), true},
        {"texels of a row two steps apart", 2, 40, wideRows, false},
        {"a texel not quite opaque", 2, 40, translucent, false},
        {"a hard edge between two rows", 2, 40, hardEdge, false},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.name);
        Texture texture;
        texture.width = static_cast<std::uint32_t>(c.width);
        texture.height = static_cast<std::uint32_t>(c.height);
        texture.RecordCoverage(c.rgba.data());
        ASSERT_EQ(!texture.ramp.empty(), c.ramp);
        if (!c.ramp) {
            continue;
        }
        float worst = 0.0f;
        for (int y = 0; y < c.height; ++y) {
            float colour[3];
            ASSERT_TRUE(RampColour(texture, static_cast<float>(y) + 0.5f, colour));
            for (int x = 0; x < c.width; ++x) {
                for (int k = 0; k < 3; ++k) {
                    const std::size_t i = (static_cast<std::size_t>(y) * c.width + x) * 4 + k;
                    worst = std::max(worst, std::abs(colour[k] - c.rgba[i]));
                }
            }
        }
        EXPECT_LE(worst, 1.001f);
    }
    // The smooth sky takes far fewer pieces than rows, and one colour a single piece.
    Texture sky;
    sky.width = 2;
    sky.height = 768;
    sky.RecordCoverage(DitheredRamp(2, 768).data());
    EXPECT_LT(sky.ramp.size(), 768u / 4);
    Texture flat;
    flat.width = flat.height = 4;
    flat.RecordCoverage(SolidImage(4, 4, 10, 20, 30).data());
    EXPECT_EQ(flat.ramp.size(), 1u);
}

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

// How two frames of the same size differ: channels that differ at all and by more than a step,
// and the largest difference of one channel (0-255).
struct FrameDifference {
    std::size_t differing = 0;
    std::size_t beyondOne = 0;  // channels more than one step apart
    int largest = 0;
};

FrameDifference CompareFrames(const std::vector<std::uint8_t>& a,
                              const std::vector<std::uint8_t>& b) {
    FrameDifference result;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int difference = std::abs(int{a[i]} - int{b[i]});
        result.differing += difference != 0 ? 1 : 0;
        result.beyondOne += difference > 1 ? 1 : 0;
        result.largest = std::max(result.largest, difference);
    }
    return result;
}

// The frame and its fragment count drawn both ways: the sprite's whole quad alone, then the
// engine's frame, in the picture scaled into the window or not.
struct BothDrawings {
    std::vector<std::uint8_t> whole;
    std::vector<std::uint8_t> drawn;
    unsigned int wholeFragments = 0;
    unsigned int drawnFragments = 0;
};

BothDrawings DrawBothWays(const Sprite& sprite, FragmentCounter& counter, bool scaled) {
    // 717 x 538 drawable pixels for the 1024 x 768 of the picture.
    GraphicsEngine::Get().SetViewport(scaled ? PixelRect{0, 0, 717, 538}
                                             : PixelRect{0, 0, 1024, 768});
    BothDrawings result;
    counter.Begin();
    DrawWholeQuad(sprite);
    result.wholeFragments = counter.End();
    result.whole = GLWindow::ReadFrame();
    counter.Begin();
    GraphicsEngine::Get().Render();
    result.drawnFragments = counter.End();
    result.drawn = GLWindow::ReadFrame();
    return result;
}

// A clear colour that no test picture has, for a test's frames; the engine's usual clear colour
// and the whole window as its viewport again afterwards.
class TestBackdrop {
public:
    TestBackdrop() { SetClear(0.2f, 0.6f, 0.4f); }
    ~TestBackdrop() {
        GraphicsEngine::Get().SetViewport(PixelRect{0, 0, 1024, 768});
        SetClear(1.0f, 1.0f, 1.0f);
    }
    TestBackdrop(const TestBackdrop&) = delete;
    TestBackdrop& operator=(const TestBackdrop&) = delete;

private:
    static void SetClear(float r, float g, float b) {
        GraphicsEngine& engine = GraphicsEngine::Get();
        engine.clearRed = r;
        engine.clearGreen = g;
        engine.clearBlue = b;
    }
};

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
    const TestBackdrop backdrop;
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

        const BothDrawings both = DrawBothWays(sprite, counter, c.scaled);
        const unsigned int wholeFragments = both.wholeFragments;
        const unsigned int drawnFragments = both.drawnFragments;

        // The engine turns corners on the CPU, the whole quad through GL's matrices: a turned
        // edge may round to the other side of a pixel's centre here and there.
        const FrameDifference difference = CompareFrames(both.whole, both.drawn);
        EXPECT_LE(difference.largest, 1)
            << difference.differing << " channels differ from the whole quad's";
        EXPECT_LE(difference.differing, c.place[3] == 0.0f ? 0u : 16u);
        ASSERT_GT(wholeFragments, 0u);
        if (c.trimmed) {
            EXPECT_LT(drawnFragments * 2, wholeFragments);
        } else {
            EXPECT_EQ(drawnFragments, wholeFragments);
        }
    }
}

// A dithered ramp drawn as shaded colours, placed as the sky is and in other ways: within a step
// of the textured quad everywhere, its pieces meeting without a pixel drawn twice or left out
// (the same fragments as the whole quad), and the pixels around it untouched.
TEST_F(GLTest, ARampDrawnAsColoursStaysWithinAStepOfItsTexture) {
    FragmentCounter counter;
    ASSERT_TRUE(counter.Usable());
    ASSERT_TRUE(WriteTextureFile("Graphics/TrimRamp.png", 3, 96, DitheredRamp(3, 96)));
    struct RampDraw {
        const char* name;
        float place[4];  // x, y (the top-left corner, or the centre when turned), width, height
        float angle;
        Rect rect;
        Color color;
        bool scaled;  // the picture scaled into the window, as in full screen
    };
    const Color white{1, 1, 1, 1};
    // clang-format off
    const RampDraw draws[] = {
        {"stretched across, texel for pixel down", {100, 100, 700, 96}, 0, {0, 0, 3, 96}, white,
         false},
        {"stretched both ways at a fractional place", {150.3f, 240.6f, 500.5f, 301.7f}, 0,
         {0, 0, 3, 96}, white, false},
        {"part of it, upside down, tinted and translucent", {80.5f, 560.25f, 260, 150.5f}, 0,
         {0, 80, 3, -60}, {0.5f, 1.0f, 0.8f, 0.7f}, false},
        {"turned", {700.5f, 500.5f, 200, 180}, 27, {0, 0, 3, 96}, white, false},
        {"reaching past the top: wrapped, so sampled", {600.5f, 80.5f, 300, 200}, 0,
         {0, -20, 3, 96}, white, false},
        {"a rectangle of no rows: one corner's texels, sampled", {300, 650, 96, 16}, 0,
         {0, 0, 3, 0}, {0.2f, 0.3f, 0.4f, 1.0f}, false},
        {"in a picture scaled into the window", {100, 100, 700, 96}, 0, {0, 0, 3, 96}, white,
         true},
    };
    // clang-format on
    const TestBackdrop backdrop;
    for (const RampDraw& d : draws) {
        SCOPED_TRACE(d.name);
        auto object =
            std::make_unique<DrawableObject>(u"Graphics/TrimRamp.png", 30, d.place[0], d.place[1]);
        object->SetSize(d.place[2], d.place[3]);
        object->SetTextureRect(d.rect);
        object->SetColor(d.color);
        if (d.angle != 0.0f) {
            object->SetCentered(true);
            object->SetRotation(d.angle);
        }
        Sprite& sprite = *object->GetSprite();
        ASSERT_FALSE(sprite.texture->ramp.empty());
        const BothDrawings both = DrawBothWays(sprite, counter, d.scaled);
        const FrameDifference difference = CompareFrames(both.whole, both.drawn);
        // A turned quad's edges are placed on the CPU here and through GL's matrices there: an
        // edge pixel may be drawn on one side and not on the other.
        EXPECT_LE(difference.beyondOne, d.angle == 0.0f ? 0u : 24u)
            << difference.differing << " channels differ from the textured quad's, by up to "
            << difference.largest;
        ASSERT_GT(both.wholeFragments, 0u);
        EXPECT_NEAR(static_cast<double>(both.drawnFragments),
                    static_cast<double>(both.wholeFragments), d.angle == 0.0f ? 0.0 : 8.0);
    }
}

}  // namespace
