#pragma once

#include <cstdint>

#include "app/Types.h"
#include "engine/SoundId.h"

class Weapon;

// The ten weapons, in catalogue order: a weapon's id is its row in the catalogue, its button in
// the shop and its row of the shop's weapon pictures. Every caller names a weapon this way.
enum class WeaponId : std::int32_t {
    Bow,
    Pistol,
    Rifle,
    Shotgun,
    AssaultRifle,
    CatCannon,
    Minigun,
    RocketLauncher,
    IonCannon,
    Nuke,
    Count,  // not a weapon: the number of them, so that every new id must have its catalogue row
};

// Number of weapons in the catalogue; their indices are 0 to kWeaponCount - 1.
inline constexpr std::int32_t kWeaponCount = static_cast<std::int32_t>(WeaponId::Count);

// A weapon's catalogue index (the int32 weaponIndex the weapons keep), and back: the index of a
// shop button or a loop over the catalogue as an id. Any other index gives an id that names no
// weapon, which GetWeaponEntry and CreateWeapon accept.
constexpr std::int32_t WeaponIndex(WeaponId id) {
    return static_cast<std::int32_t>(id);
}
constexpr WeaponId WeaponAt(std::int32_t index) {
    return static_cast<WeaponId>(index);
}

// The numbers of one weapon of the catalogue.
struct WeaponEntry {
    WeaponId id;             // the weapon of this row
    const char16_t* name;    // displayed name
    std::int32_t price;      // score paid in the shop
    float fireInterval;      // seconds between two shots
    float maxRecoil;         // upper bound of the spread, pixels
    float recoilRecovery;    // spread lost per second while not firing
    float recoilPerShot;     // spread added by each shot
    SoundId fireSound;       // the sound of a shot
    float fireVolume;        // gain of the shot sound
    float crosshairSize;     // the crosshair is a square of this size
    Rect crosshairCell;      // texture rectangle in the crosshair texture
    float hitRadius;         // instant-hit circle, pixels (0: the weapon shoots projectiles)
    std::int32_t deathKind;  // how the crows an instant hit kills die
};

// The catalogue entry of a weapon; null for an id that names no weapon.
const WeaponEntry* GetWeaponEntry(WeaponId id);
// Builds the weapon of that id; an id that names no weapon gives a pistol.
Weapon* CreateWeapon(WeaponId id);
