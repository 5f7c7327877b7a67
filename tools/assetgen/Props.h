#pragma once
// Pictures of the projectiles.
//   Cat.png 128 x 128: a startled cat, legs spread, seen from the front, in (0, 0, 72, 70).
//   Arrow.png 64 x 64: arrow seen from behind (0, 0, 16, 16), turning (16, 0, 16, 16), and a
//     long vertical arrow with its point at the top (48, 0, 16, 64).
//   Rocket.png 32 x 32: a small rocket seen from behind, with its flame.
//   NuclearMissile.png 16 x 64: a bomb in (0, 0, 14, 58), nose at the bottom.

#include "Image.h"

Image paintCat();
Image paintArrows();
Image paintRocket();
Image paintNuclearMissile();
