// Every cell of the game's sprite sheets, drawn through the renderer at the scales, fractional
// positions, turns and mirrorings of a round, shows only its own cell: it looks like the same
// cell cut out into a texture of its own, with a transparent margin so that nothing lies next to
// it, drawn the same way. Linear filtering must not pull in a neighbouring cell's edge (the cells
// of every sheet abut) nor, through texture wrapping, the far edge of the sheet.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DrawableObject.h"
#include "engine/GraphicsEngine.h"
#include "engine/Texture.h"
#include "support/GLWindow.h"
#include "world/PerchTable.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kSlot = 96;  // each draw gets a square of the screen of its own
constexpr int kColumns = kScreenWidth / kSlot;
constexpr int kMargin = 2;     // transparent texels around a cut-out cell
constexpr int kTolerance = 4;  // per channel, for rounding in filtering and blending
constexpr std::uint32_t kLayer = 30;

struct ScaleRange {
    float smallest;
    float largest;
};

// A crow is drawn at its perch's scale; along a line perch the scale runs between the ends.
ScaleRange CrowScales() {
    ScaleRange range{1e9f, 0.0f};
    for (const PerchEntry& perch : kPerchTable) {
        for (const float scale : {perch.scale1, perch.scale2}) {
            if (scale > 0.0f) {
                range.smallest = std::min(range.smallest, scale);
                range.largest = std::max(range.largest, scale);
            }
        }
    }
    return range;
}

struct Cell {
    Rect rect;    // in the sheet, texture pixels
    float quadW;  // the quad the game draws it on, before scale
    float quadH;
};

struct Sheet {
    const char* name;  // the game's texture name, or what the fixture shows
    std::vector<Cell> cells;
    ScaleRange scales;
    bool centred;
    float angle;
    Texture* texture = nullptr;  // LoadTexture(name) for the game's sheets
};

// The sheets as the game cuts and draws them.
std::vector<Sheet> GameSheets() {
    const ScaleRange crow = CrowScales();
    // A feather's scale is its crow's times a random factor of 0.75 to 1.245.
    const ScaleRange feather{crow.smallest * 0.75f, crow.largest * 1.245f};
    const ScaleRange unscaled{1.0f, 1.0f};
    std::vector<Sheet> sheets;

    Sheet perched{"Graphics/KrakaSittande.png", {}, crow, true, 0.0f};
    for (int pose = 0; pose < 13; ++pose) {
        const float w = pose == 12 ? 22.0f : 16.0f;
        perched.cells.push_back(
            {{static_cast<float>(pose % 4 * 16), static_cast<float>(pose / 4 * 32), w, 32}, w, 32});
    }
    sheets.push_back(perched);

    Sheet flying{"Graphics/KrakaFlygande.png", {}, crow, true, 0.0f};
    for (int frame = 0; frame < 3; ++frame) {
        flying.cells.push_back({{static_cast<float>(frame * 38), 0, 38, 56}, 46, 62});
        flying.cells.push_back(
            {{static_cast<float>(frame % 2 * 58), static_cast<float>(56 + frame / 2 * 38), 58, 38},
             58,
             38});
    }
    sheets.push_back(flying);

    Sheet falling{"Graphics/KrakaFallande.png", {}, crow, true, 35.0f};
    for (int frame = 0; frame < 2; ++frame) {
        falling.cells.push_back({{static_cast<float>(frame * 32), 0, 32, 56}, 32, 56});
    }
    sheets.push_back(falling);

    Sheet feathers{"Graphics/Feather.png", {}, feather, true, 30.0f};
    for (int frame = 0; frame < 12; ++frame) {
        feathers.cells.push_back(
            {{static_cast<float>(frame % 4 * 32), static_cast<float>(frame / 4 * 16), 32, 16},
             32,
             16});
    }
    sheets.push_back(feathers);

    // The score's digits are laid out 0.9 digit widths apart, so most sit at fractional x.
    Sheet digits{"Graphics/Numbers36.png", {}, unscaled, false, 0.0f};
    for (int digit = 0; digit < 10; ++digit) {
        digits.cells.push_back({{static_cast<float>(digit * 24), 0, 24, 38}, 24, 38});
    }
    sheets.push_back(digits);

    // The arrow flies unscaled and turned along its path; carrying crows it takes their scale.
    sheets.push_back({"Graphics/Arrow.png",
                      {{{0, 0, 16, 16}, 16, 16}, {{16, 0, 16, 16}, 16, 16}},
                      unscaled,
                      true,
                      200.0f});
    sheets.push_back({"Graphics/Arrow.png", {{{48, 0, 16, 64}, 16, 64}}, crow, true, 200.0f});
    return sheets;
}

std::u16string Wide(const char* name) {
    const std::string narrow(name);
    return std::u16string(narrow.begin(), narrow.end());
}

// A texture's level 0 as RGBA bytes, top row first.
std::vector<std::uint8_t> TexturePixels(const Texture& texture) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture.width) * texture.height * 4);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// RGBA pixels, top row first, as a texture with the engine's filters. The caller deletes the GL
// texture.
Texture Upload(int w, int h, const std::vector<std::uint8_t>& pixels) {
    Texture texture;
    glGenTextures(1, &texture.glName);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    EXPECT_TRUE(GraphicsEngine::SetTextureFilter(GL_TEXTURE_MAG_FILTER));
    EXPECT_TRUE(GraphicsEngine::SetTextureFilter(GL_TEXTURE_MIN_FILTER));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    texture.width = static_cast<std::uint32_t>(w);
    texture.height = static_cast<std::uint32_t>(h);
    texture.reciprocalWidth = 1.0f / static_cast<float>(w);
    texture.reciprocalHeight = 1.0f / static_cast<float>(h);
    return texture;
}

// A sheet of 4 x 2 abutting opaque cells of 8 x 8, each of one colour of its own, so that any
// bleed shows at every edge, whatever the game's pictures hold near theirs.
constexpr int kSolidCell = 8;
Texture SolidCellSheet() {
    const int w = 4 * kSolidCell;
    const int h = 2 * kSolidCell;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int cell = y / kSolidCell * 4 + x / kSolidCell;
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(cell & 1 ? 255 : 0);
            p[1] = static_cast<std::uint8_t>(cell & 2 ? 255 : 0);
            p[2] = static_cast<std::uint8_t>(cell & 4 ? 255 : 0);
            p[3] = 255;
        }
    }
    return Upload(w, h, pixels);
}

// Shrunk and enlarged, or texel for pixel (placed by the corner, as the UI places its sprites).
Sheet SolidCells(Texture* texture, bool unscaled) {
    Sheet sheet{"solid-colour cells", {}, {0.5f, 1.5f}, true, 0.0f, texture};
    if (unscaled) {
        sheet.scales = {1.0f, 1.0f};
        sheet.centred = false;
    }
    for (int cell = 0; cell < 8; ++cell) {
        sheet.cells.push_back({{static_cast<float>(cell % 4 * kSolidCell),
                                static_cast<float>(cell / 4 * kSolidCell), kSolidCell, kSolidCell},
                               kSolidCell,
                               kSolidCell});
    }
    return sheet;
}

// The cell as an image of its own inside a transparent margin. The caller deletes the GL
// texture.
Texture CutOut(const std::vector<std::uint8_t>& sheet, const Texture& sheetTexture, Rect cell,
               bool* opaque) {
    const int cw = static_cast<int>(cell.width);
    const int ch = static_cast<int>(cell.height);
    const int w = cw + 2 * kMargin;
    const int h = ch + 2 * kMargin;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
    *opaque = false;
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            const std::size_t from = ((static_cast<std::size_t>(cell.y) + y) * sheetTexture.width +
                                      static_cast<std::size_t>(cell.x) + x) *
                                     4;
            const std::size_t to = (static_cast<std::size_t>(y + kMargin) * w + x + kMargin) * 4;
            std::copy_n(sheet.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        pixels.begin() + static_cast<std::ptrdiff_t>(to));
            *opaque = *opaque || sheet[from + 3] > 128;
        }
    }
    return Upload(w, h, pixels);
}

// The rectangle mirrored the way the game mirrors a frame: from its right edge, negative width.
Rect Mirrored(Rect r) {
    return Rect{r.x + r.width, r.y, -r.width, r.height};
}

// One cell to draw: its sheet, the cell cut out on its own, and the object that draws it.
struct Draw {
    std::string what;
    const Sheet* sheet;
    Cell cell;
    Texture cutOut;
    bool opaque;  // the cell holds something to see
    std::unique_ptr<DrawableObject> object;
};

// The largest difference of any colour channel inside the draw's slot.
int SlotDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                   int slot) {
    const int left = slot % kColumns * kSlot;
    const int top = slot / kColumns * kSlot;
    int worst = 0;
    for (int y = top; y < top + kSlot; ++y) {
        for (int x = left; x < left + kSlot; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kScreenWidth + x) * 4;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(a[i + c] - b[i + c]));
            }
        }
    }
    return worst;
}

class SheetCellTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Mid grey, so that both black crows and white digits stand out.
        GraphicsEngine& engine = GraphicsEngine::Get();
        engine.clearRed = engine.clearGreen = engine.clearBlue = 0.5f;
    }
    void TearDown() override {
        GraphicsEngine& engine = GraphicsEngine::Get();
        engine.clearRed = engine.clearGreen = engine.clearBlue = 1.0f;
    }
};

TEST_F(SheetCellTest, EveryCellShowsOnlyItselfAtTheGamesScalesAndPositions) {
    GraphicsEngine& engine = GraphicsEngine::Get();
    engine.Render();
    const std::vector<std::uint8_t> background = GLWindow::ReadFrame();

    Texture solidCells = SolidCellSheet();
    std::vector<Sheet> sheets = GameSheets();
    sheets.push_back(SolidCells(&solidCells, false));
    sheets.push_back(SolidCells(&solidCells, true));
    std::vector<Draw> draws;
    for (Sheet& sheet : sheets) {
        if (sheet.texture == nullptr) {
            sheet.texture = engine.LoadTexture(Wide(sheet.name));
        }
        ASSERT_NE(sheet.texture, nullptr) << sheet.name;
        const std::vector<std::uint8_t> pixels = TexturePixels(*sheet.texture);
        for (const Cell& cell : sheet.cells) {
            std::ostringstream what;
            what << sheet.name << " (" << cell.rect.x << ", " << cell.rect.y << ", "
                 << cell.rect.width << ", " << cell.rect.height << ")";
            bool opaque = false;
            const Texture cutOut = CutOut(pixels, *sheet.texture, cell.rect, &opaque);
            draws.push_back(Draw{what.str(), &sheet, cell, cutOut, opaque, nullptr});
        }
    }
    ASSERT_LE(draws.size(), static_cast<std::size_t>(kColumns * (768 / kSlot)));

    // Where a quad's edges fall between pixel centres (at n + 0.5) decides whether filtering
    // reaches past them. The worst case is an edge just outside a pixel centre: that pixel
    // samples the cell right at its border.
    struct Placement {
        const char* name;
        float x, y;        // fractional part of the corner's position
        bool bottomRight;  // x, y place the bottom-right corner instead of the top-left one
    };
    const Placement placements[] = {
        {"top and left edges just outside a pixel centre", 0.45f, 0.45f, false},
        {"bottom and right edges just outside a pixel centre", 0.55f, 0.55f, true},
        {"at (0.3, 0.7)", 0.3f, 0.7f, false},
        {"on whole pixels", 0.0f, 0.0f, false},
    };
    for (const bool largest : {false, true}) {
        for (const Placement& placement : placements) {
            for (const bool mirrored : {false, true}) {
                std::ostringstream how;
                how << (largest ? "largest" : "smallest") << " scale, " << placement.name
                    << (mirrored ? ", mirrored" : "");
                SCOPED_TRACE(how.str());
                for (std::size_t i = 0; i < draws.size(); ++i) {
                    Draw& d = draws[i];
                    const float scale =
                        largest ? d.sheet->scales.largest : d.sheet->scales.smallest;
                    const float w = d.cell.quadW * scale;
                    const float h = d.cell.quadH * scale;
                    float left = static_cast<float>(i % kColumns * kSlot + kSlot / 4) + placement.x;
                    float top = static_cast<float>(i / kColumns * kSlot + kSlot / 4) + placement.y;
                    if (placement.bottomRight) {
                        left += std::ceil(w) - w;
                        top += std::ceil(h) - h;
                    }
                    // Made on one of the game's sheets, then given the texture it shows.
                    d.object =
                        std::make_unique<DrawableObject>(Wide(sheets.front().name), kLayer, 0, 0);
                    d.object->SetTexture(d.sheet->texture);
                    d.object->SetSize(d.cell.quadW, d.cell.quadH);
                    d.object->SetScale(scale);
                    d.object->SetCentered(d.sheet->centred);
                    d.object->SetRotation(d.sheet->angle);
                    if (d.sheet->centred) {
                        d.object->SetPosition(left + w / 2.0f, top + h / 2.0f);
                    } else {
                        d.object->SetPosition(left, top);
                    }
                    d.object->SetTextureRect(mirrored ? Mirrored(d.cell.rect) : d.cell.rect);
                }
                engine.Render();
                const std::vector<std::uint8_t> fromSheet = GLWindow::ReadFrame();

                for (Draw& d : draws) {
                    const Rect own{static_cast<float>(kMargin), static_cast<float>(kMargin),
                                   d.cell.rect.width, d.cell.rect.height};
                    d.object->SetTexture(&d.cutOut);
                    d.object->SetTextureRect(mirrored ? Mirrored(own) : own);
                }
                engine.Render();
                const std::vector<std::uint8_t> alone = GLWindow::ReadFrame();

                for (std::size_t i = 0; i < draws.size(); ++i) {
                    const int slot = static_cast<int>(i);
                    if (draws[i].opaque) {
                        EXPECT_GT(SlotDifference(alone, background, slot), kTolerance)
                            << draws[i].what << " drew nothing";
                    }
                    EXPECT_LE(SlotDifference(fromSheet, alone, slot), kTolerance)
                        << draws[i].what << " differs from the cell drawn on its own";
                }
            }
        }
    }
    for (Draw& d : draws) {
        d.object.reset();
        glDeleteTextures(1, &d.cutOut.glName);
    }
    glDeleteTextures(1, &solidCells.glName);
}

}  // namespace
