#include "BitmapFont.h"

#include <algorithm>
#include <cmath>

#include FT_FREETYPE_H

namespace {

constexpr int kCell = 24;       // cell size s
constexpr int kPixelSize = 18;  // em size in pixels, the "18" of the font's name
constexpr int kControlAdvance = 3;

bool drawnCode(int c) {
    return (c >= 32 && c <= 126) || c >= 160;
}

}  // namespace

bool renderBitmapFont(const FontFace& face, BitmapFont& out, std::string& error) {
    FT_Face ft = face.face();
    if (FT_Set_Pixel_Sizes(ft, 0, kPixelSize) != 0) {
        error = "FreeType cannot size the font face";
        return false;
    }
    const int lineHeight = static_cast<int>(std::lround(ft->size->metrics.height / 64.0));
    // Baseline that puts the middle of the capital letters on the middle of the cell.
    int capHeight = 0;
    if (FT_Load_Char(ft, 'H', FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        capHeight = ft->glyph->bitmap_top;
    }
    const int baseline = kCell / 2 + (capHeight + 1) / 2;

    // White everywhere, so filtering never blends a glyph's edge with black.
    out.texture = Image(kCell * 16, kCell * 16);
    for (int y = 0; y < kCell * 16; ++y) {
        for (int x = 0; x < kCell * 16; ++x) {
            out.texture.at(x, y) = Rgba{255, 255, 255, 0};
        }
    }
    out.metrics[0] = static_cast<std::uint8_t>(kCell);
    out.metrics[1] = static_cast<std::uint8_t>(lineHeight);
    for (int code = 0; code < 256; ++code) {
        int advance = kControlAdvance;
        if (drawnCode(code)) {
            // Latin-1 codes are the first 256 code points of Unicode.
            if (FT_Load_Char(ft, static_cast<FT_ULong>(code),
                             FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
                error = "FreeType cannot render character " + std::to_string(code);
                return false;
            }
            const FT_GlyphSlot g = ft->glyph;
            // The layout adds one pixel between letters, so the stored advance is one less.
            advance = std::clamp(static_cast<int>(std::lround(g->advance.x / 64.0)) - 1, 1, 127);
            // The pen starts one pixel into the cell, so slightly overhanging letters fit.
            const int left = (code % 16) * kCell + 1 + g->bitmap_left;
            const int top = (code / 16) * kCell + baseline - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
                    // Clip to the glyph's own cell so no ink reaches a neighbour.
                    if (x < (code % 16) * kCell || x >= (code % 16 + 1) * kCell ||
                        y < (code / 16) * kCell || y >= (code / 16 + 1) * kCell) {
                        continue;
                    }
                    const std::uint8_t a = g->bitmap.buffer[row * g->bitmap.pitch + col];
                    out.texture.at(x, y) = Rgba{255, 255, 255, a};
                }
            }
        }
        out.metrics[static_cast<std::size_t>(2 + code)] = static_cast<std::uint8_t>(advance);
    }
    return true;
}
