#pragma once
// Vapen.png 215 x 640: a picture of each weapon in its 215 x 64 row, in catalogue order (bow,
// pistol, rifle, shotgun, assault rifle, cat catapult, minigun, rocket launcher, particle gun,
// nuke). The pictures keep to the right of x 70 and below y 6, so the price label at the lower
// left and the name tag over the top edge stay readable.

#include "Image.h"

Image paintWeapons();
