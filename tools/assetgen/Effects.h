#pragma once
// Soft effect pictures computed pixel by pixel.
//   CloudPart.png 128 x 128: a round grey-white puff whose alpha falls off to the edge.
//   NukeCloud.png 256 x 256: a mushroom cloud.
//   BlackHole.png 128 x 128: a swirling dark disc with a bright rim, transparent outside.
//   ShotEffects.png 256 x 128: the shots' own marks, white unless said so (the game tints them):
//     a light puff growing and thinning in four frames (f x 32, 0, 32, 32), cream; a star flash
//     (128, 0, 32, 32); a round spark (160, 0, 16, 16); a tracer streak with its head at the top
//     (176, 0, 8, 64); a fireball (0, 32, 64, 64), orange; a thin ring (64, 32, 64, 64).
//   NukeFlash.png 128 x 128: a round glow, white-hot in the middle through yellow and orange to
//     clear at the edge, with faint rays.
//   CatBrawl.png 128 x 128: the landed cat tumbling in a dust cloud, paws, tail and stars flying,
//     in (0, 0, 112, 104).

#include "Image.h"

Image paintCloudPart();
Image paintNukeCloud();
Image paintBlackHole();
Image paintShotEffects();
Image paintNukeFlash();
Image paintCatBrawl();
