#pragma once
// Soft effect pictures computed pixel by pixel.
//   CloudPart.png 128 x 128: a round grey-white puff whose alpha falls off to the edge.
//   NukeCloud.png 256 x 256: a mushroom cloud.
//   BlackHole.png 128 x 128: a swirling dark disc with a bright rim, transparent outside.

#include "Image.h"

Image paintCloudPart();
Image paintNukeCloud();
Image paintBlackHole();
