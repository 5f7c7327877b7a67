#pragma once
// Small interface pictures.
//   White.png 256 x 256 opaque white; Cell.png 2 x 16 list row; ColorsG.png 16 x 16 swatch with
//   a white caret patch at (3, 3, 2, 2); Cursor.png 32 x 32 pointer with its hot spot at the top
//   left; Mouse.png 32 x 50 mouse with the right button lit; MouseArrow.png 25 x 23 arrow pointing
//   right; NameBG.png 176 x 22 name tag; LoadingIcon.png 32 x 32 ring of dots; Numbers36.png
//   240 x 38 digits 0-9 in 24 x 38 cells; Scrollbar.png 40 x 120 bar parts in 20 x 20 cells;
//   ReloadGauge.png 256 x 32 the reload gauge: its frame (0, 0, 208, 16), a dark outline round a
//   cream rim round a dark track whose inside is (4, 4, 200, 8), and its orange fill
//   (0, 16, 200, 8).

#include "FontFace.h"
#include "Image.h"

Image paintWhite();
Image paintCell();
Image paintColorSwatch();
Image paintCursor();
Image paintMouse();
Image paintMouseArrow();
Image paintNameTag();
Image paintLoadingIcon();
Image paintNumbers(const FontFace& font);
Image paintScrollbar();
Image paintReloadGauge();
