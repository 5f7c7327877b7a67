#pragma once

#include <cstdint>

#include "app/Types.h"
#include "weapons/WeaponCatalogue.h"

// How the shot of an instant-hit weapon shows, so that each gun reads as its own: a flash where
// the shot lands, a tracer from below the screen for the rifles and the minigun, pellet sparks
// over the shotgun's spread, and a light puff where it hit a crow. Only looks: nothing here
// touches the game's random generator or its rules.
class ShotLook {
public:
    // The marks of one shot of that weapon at point that killed `kills` crows.
    static void Show(WeaponId weapon, Vector2 point, std::int32_t kills);
};
