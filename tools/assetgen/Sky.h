#pragma once
// Gradient.png: the dusk sky behind everything, 2 x 768, stretched over the screen.

#include "Image.h"

Image paintSkyGradient();
