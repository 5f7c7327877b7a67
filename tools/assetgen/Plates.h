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
//   GameEnd.png 512 x 360: the game-complete screen's pictures: the plate behind the score and
//     bonus (0, 0, 336, 64), the plate behind the prompt and name box (0, 64, 336, 76, the box
//     at (60.5, 36) of it), the headline's banner (0, 144, 512, 64), the
//     placement window (0, 208, 320, 150) and its OK button (322, 208, 124, 40) normal and
//     (322, 252, 124, 40) under the mouse.
//   SoundLevel.png 256 x 96: the sound-level indicator: its plate (0, 0, 220, 56), ten level
//     segments 11 apart lit (0, 56, 110, 20) and unlit (110, 56, 110, 20), a loudspeaker
//     (220, 0, 32, 32) and the loudspeaker silenced (220, 32, 32, 32).

#include "FontFace.h"
#include "Image.h"

Image paintWeaponPlates();
Image paintMenuButtons(const FontFace& font);
Image paintHighScoreFrame(const FontFace& font);
Image paintPausePlate(const FontFace& font);
Image paintGameEndPlates();
Image paintSoundLevel();
