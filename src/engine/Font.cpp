/*
 * Finds a glyph's cell and advance from the low byte of its code.
 */
#include "engine/Font.h"

Rect Font::GetGlyphRect(char16_t code) const {
    const int c = code & 0xFF;
    const float size = static_cast<float>(cellSize);
    // Code 65 with 24-pixel cells is column 1, row 4: (24, 96, 24, 24).
    return Rect{static_cast<float>(c % 16) * size, static_cast<float>(c / 16) * size, size, size};
}

int Font::GetWidth(char16_t code) const {
    const std::size_t c = code & 0xFF;
    return c < widths.size() ? widths[c] : 0;
}
