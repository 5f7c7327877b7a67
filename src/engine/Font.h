#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Types.h"

// A bitmap font: a texture "<name>.png" of 16 x 16 square glyph cells (one per 8-bit character
// code, row by row) and the metrics from "<name>.bfw". Fonts whose metrics file is missing or
// short keep zeros, so their texts take no space (the font manager logs it).
struct Font {
    // The font name without extension, e.g. u"Graphics/FranklinGothicDemiCond18".
    std::u16string name;
    // Edge length in pixels of a glyph cell, and the size at which a glyph is drawn.
    std::int8_t cellSize = 0;
    // Vertical distance in pixels between two text lines.
    std::int8_t lineHeight = 0;
    // Advance width in pixels of each character code 0-255 (256 entries once loaded).
    std::vector<std::int8_t> widths;

    // The texture rectangle of the glyph for the low byte of `code`:
    // (c mod 16 x cellSize, c div 16 x cellSize, cellSize, cellSize).
    Rect GetGlyphRect(char16_t code) const;
    // The advance width of the low byte of `code` (0 when the table has no entry for it).
    int GetWidth(char16_t code) const;
};
