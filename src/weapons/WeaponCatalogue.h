#pragma once

#include <cstdint>
#include <string>

#include "app/Types.h"

class Weapon;

// The numbers of one weapon of the catalogue.
struct WeaponEntry {
    const char16_t* name;    // displayed name
    std::int32_t price;      // score paid in the shop
    float fireInterval;      // seconds between two shots
    float maxRecoil;         // upper bound of the spread, pixels
    float recoilRecovery;    // spread lost per second while not firing
    float recoilPerShot;     // spread added by each shot
    std::int32_t fireSound;  // sound id of a shot
    float fireVolume;
    float crosshairSize;     // the crosshair is a square of this size
    Rect crosshairCell;      // texture rectangle in the crosshair texture
    float hitRadius;         // instant-hit circle, pixels (0: the weapon shoots projectiles)
    std::int32_t deathKind;  // how the crows an instant hit kills die
};

// Number of weapons in the catalogue; their indices are 0 to kWeaponCount - 1.
constexpr std::int32_t kWeaponCount = 10;

// The catalogue entry of a weapon index (0 to 9); null for any other index.
const WeaponEntry* GetWeaponEntry(std::int32_t index);
// Builds the weapon of that catalogue index; any other index gives a pistol.
Weapon* CreateWeapon(std::int32_t index);
