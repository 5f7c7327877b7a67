#pragma once
// The program's icon for menus and docks (not part of the data folder).
//   crow-of-tarnvik.png 256 x 256: a crow perched on a roof ridge against the dusk sky, on a
//     rounded plate with the interface's dark brown outline; transparent outside the plate.

#include "Image.h"

Image paintIcon();
