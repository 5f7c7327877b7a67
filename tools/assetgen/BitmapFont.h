#pragma once
// The game's bitmap font "FranklinGothicDemiCond18": a texture of 16 x 16 glyph cells (code c at
// (c mod 16 x s, c div 16 x s), s the cell size) with white glyphs that the game tints, and a
// 258-byte metrics file: cell size, line height, and the advance of codes 0-255 (signed bytes;
// the text layout adds one pixel of spacing to each). Glyphs are rendered with FreeType from the
// given face; each sits with its cap height centred in its cell, because the layout moves a line
// up by s / 2. Codes 32-126 and 160-255 (Latin-1) are drawn; the control codes are empty.

#include <array>
#include <cstdint>
#include <string>

#include "FontFace.h"
#include "Image.h"

struct BitmapFont {
    Image texture;
    std::array<std::uint8_t, 258> metrics{};
};

// False with a message when FreeType cannot render the face at the chosen size.
bool renderBitmapFont(const FontFace& face, BitmapFont& out, std::string& error);
