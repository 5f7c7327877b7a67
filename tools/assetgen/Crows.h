#pragma once
// The crow sprite sheets and the feather.
//   KrakaSittande.png 64 x 128: 13 perched poses in 16 x 32 cells, 4 per row; pose 12 is 22 wide.
//   KrakaFlygande.png 128 x 132: side view frames (f x 38, 0, 38, 56); top view frames
//     (f mod 2 x 58, 56 + f div 2 x 38, 58, 38); wings up, level, down; facing left.
//   KrakaFallande.png 64 x 56: two limp falling poses (f x 32, 0, 32, 56), head down.
//   Feather.png 128 x 48: 12 frames of 32 x 16 turning the feather about its long axis.

#include <cairo.h>

#include "Canvas.h"
#include "Geometry.h"
#include "Image.h"

Image paintSittingCrows();
Image paintFlyingCrows();
Image paintFallingCrows();
Image paintFeathers();

// Crow shapes for the logos and the title.
// A perched crow (pose 0) in one colour whose feet are at `feet`, `height` tall.
void perchedCrowShape(cairo_t* cr, Pt feet, double height, bool facingRight, Color color);
// A crow gliding with spread wings, `span` wide, centred on `centre`, turned by `tilt` radians,
// filled with the current source of `cr`.
void flyingCrowShape(cairo_t* cr, Pt centre, double span, double tilt);
