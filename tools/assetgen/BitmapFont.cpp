#include "BitmapFont.h"

#include <algorithm>
#include <cmath>

#include FT_GLYPH_H
#include FT_STROKER_H

namespace {

constexpr int kCell = 26;       // cell size s: room for the outline around every glyph
constexpr int kPixelSize = 18;  // em size in pixels, the "18" of the font's name
constexpr int kControlAdvance = 3;
constexpr int kPen = 2;                 // the pen starts this far into the cell
constexpr double kOutlineRadius = 1.2;  // pixels around the fill
constexpr double kOutlineAlpha = 0.75;

bool drawnCode(int c) {
    return (c >= 32 && c <= 126) || c >= 160;
}

// Coverage (0-1) of a rendered glyph at pixel (x, y) of a cell whose pen origin is (penX, penY).
double coverage(FT_Glyph glyph, int penX, int penY, int x, int y) {
    const auto* g = reinterpret_cast<const FT_BitmapGlyphRec*>(glyph);
    const int col = x - (penX + g->left);
    const int row = y - (penY - g->top);
    if (col < 0 || row < 0 || col >= static_cast<int>(g->bitmap.width) ||
        row >= static_cast<int>(g->bitmap.rows)) {
        return 0.0;
    }
    return g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0;
}

// Renders the slot's outline, and that outline grown by the stroker, into bitmap glyphs.
bool renderFillAndHalo(FT_GlyphSlot slot, FT_Stroker stroker, FT_Glyph& fill, FT_Glyph& halo) {
    fill = nullptr;
    halo = nullptr;
    if (FT_Get_Glyph(slot, &fill) != 0 || FT_Glyph_Copy(fill, &halo) != 0) {
        return false;
    }
    return FT_Glyph_StrokeBorder(&halo, stroker, false, true) == 0 &&
           FT_Glyph_To_Bitmap(&fill, FT_RENDER_MODE_NORMAL, nullptr, true) == 0 &&
           FT_Glyph_To_Bitmap(&halo, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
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

    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(ft->glyph->library, &stroker) != 0) {
        error = "FreeType cannot make a stroker";
        return false;
    }
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(kOutlineRadius * 64)),
                   FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);

    // Black everywhere, so filtering blends a glyph's edge with its own outline colour.
    out.texture = Image(kCell * 16, kCell * 16);
    out.metrics[0] = static_cast<std::uint8_t>(kCell);
    out.metrics[1] = static_cast<std::uint8_t>(lineHeight);
    bool ok = true;
    for (int code = 0; code < 256 && ok; ++code) {
        int advance = kControlAdvance;
        if (drawnCode(code)) {
            // Latin-1 codes are the first 256 code points of Unicode.
            FT_Glyph fill = nullptr, halo = nullptr;
            ok = FT_Load_Char(ft, static_cast<FT_ULong>(code),
                              FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0 &&
                 renderFillAndHalo(ft->glyph, stroker, fill, halo);
            if (!ok) {
                error = "FreeType cannot render character " + std::to_string(code);
            } else {
                // The layout adds one pixel between letters, so the stored advance is one less.
                advance = std::clamp(static_cast<int>(std::lround(ft->glyph->advance.x / 64.0)) - 1,
                                     1, 127);
                // White fill over a dark outline: a white tint keeps the outline dark, so white
                // text reads on a light sky too. Everything stays inside the glyph's own cell.
                const int cellX = (code % 16) * kCell, cellY = (code / 16) * kCell;
                for (int y = 0; y < kCell; ++y) {
                    for (int x = 0; x < kCell; ++x) {
                        const double a = coverage(fill, kPen, baseline, x, y);
                        const double o = coverage(halo, kPen, baseline, x, y);
                        const double alpha = a + kOutlineAlpha * std::max(o, a) * (1.0 - a);
                        if (alpha <= 0.0) {
                            continue;
                        }
                        const auto grey = static_cast<std::uint8_t>(std::lround(255.0 * a / alpha));
                        out.texture.at(cellX + x, cellY + y) =
                            Rgba{grey, grey, grey,
                                 static_cast<std::uint8_t>(std::lround(255.0 * alpha))};
                    }
                }
            }
            FT_Done_Glyph(fill);
            FT_Done_Glyph(halo);
        }
        out.metrics[static_cast<std::size_t>(2 + code)] = static_cast<std::uint8_t>(advance);
    }
    FT_Stroker_Done(stroker);
    return ok;
}
