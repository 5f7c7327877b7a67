#pragma once

#include "weapons/Singel.h"

// A quick handgun: one small hit circle per click, at most twenty shots a second; its reload bar
// never shows.
class Pistol : public Singel {
public:
    Pistol();
};
