#pragma once
// Title and logos.
//   TitleEN.png 640 x 1280: five 640 x 256 frames of the title "Crow of Tarnvik"; frame 0 is
//     complete, frame 4 the least built (played 4, 3, 2, 1, 0).
//   KommunvapenR.png 800 x 512: the town's coat of arms, a crow on a shield under a crown.
//   TarnvikKommun.png 192 x 64, Brasswick.png 289 x 96, Tinderleaf.png 150 x 35: logos.

#include "FontFace.h"
#include "Image.h"

Image paintTitle(const FontFace& font);
Image paintCoatOfArms();
Image paintTownLogo(const FontFace& font);
Image paintStudioLogo(const FontFace& font);
Image paintPartnerLogo(const FontFace& font);
