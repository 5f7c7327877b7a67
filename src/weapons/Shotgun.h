#pragma once

#include "weapons/Singel.h"

// A blast over every crow around the shot point, the circle scaled by each crow's size; the
// crows burst into feathers and n kills give n * n * 100 points.
class Shotgun : public Singel {
public:
    Shotgun();
};
