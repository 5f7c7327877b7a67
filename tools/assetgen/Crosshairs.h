#pragma once
// Crosshair.png, 128 x 64: the aiming marks the weapons draw at the mouse, each at its own size.
//   dot (0, 0, 8, 8); ring (9, 0, 34, 34); nuke sight (44, 0, 34, 34); particle sight
//   (80, 0, 32, 32); bow sight (0, 35, 16, 16).
// Every stroke is red, white or another bright colour inside a dark outline, and a light rim
// around that, so each mark reads on the black town, the blue sky and the orange horizon alike.

#include "Image.h"

Image paintCrosshairs();
