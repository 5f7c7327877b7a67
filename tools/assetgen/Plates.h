#pragma once
// The larger interface plates.
//   VapenBakgrund.png 215 x 192: weapon button plates: normal (0, 0), unaffordable and pop-up
//     window (0, 64), current weapon (0, 128), each 215 x 64.
//   MenyKnapparEN.png 384 x 512: menu buttons in rows of 64 (New game, Highscores, Back, Start,
//     Submit, Menu, Quit), normal at x 0 and hover at x 192, each 192 x 64; row 7 holds the
//     "Multi kill!" banner at (0, 448, 192, 64).
//   TopplistaRam.png 572 x 346: the high-score panel's frame.
//   Paused.png 384 x 384: the pause plate (0, 0, 384, 256) with the title "Paused", then the
//     buttons "Resume" (row y 256) and "Quit to menu" (row y 320), normal at x 0 and hover at
//     x 192, each 192 x 64.

#include "FontFace.h"
#include "Image.h"

Image paintWeaponPlates();
Image paintMenuButtons(const FontFace& font);
Image paintHighScoreFrame(const FontFace& font);
Image paintPausePlate(const FontFace& font);
