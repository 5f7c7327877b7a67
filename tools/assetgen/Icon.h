#pragma once
// The program's icon for menus, docks and the window.
//   crow-of-tarnvik.png 256 x 256: a crow perched on a roof ridge against the dusk sky, on a
//     rounded plate with the interface's dark brown outline; transparent outside the plate.
//   The same picture at each size of kIconSizes for the icon theme, and Graphics/WindowIcon.png
//   (kWindowIconSize) in the data folder, which the game gives its window.

#include <array>

#include "Image.h"

inline constexpr std::array<int, 6> kIconSizes = {16, 32, 48, 64, 128, 256};
inline constexpr int kWindowIconSize = 128;

// The icon drawn at size x size pixels (the drawing is made for 256 and scaled as vectors, so
// every size has antialiased edges of its own rather than a shrunken bitmap's).
Image paintIcon(int size = 256);
