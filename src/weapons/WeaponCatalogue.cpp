#include "weapons/WeaponCatalogue.h"

#include <iterator>

#include "weapons/AssaultRifle.h"
#include "weapons/Bow.h"
#include "weapons/CatCannon.h"
#include "weapons/IonCannon.h"
#include "weapons/Minigun.h"
#include "weapons/Nuke.h"
#include "weapons/Pistol.h"
#include "weapons/Rifle.h"
#include "weapons/RocketLauncher.h"
#include "weapons/Shotgun.h"

namespace {

// One row per weapon, in id order (checked below): the id and displayed name, price, fire interval,
// max recoil, recoil recovery, recoil per shot (never applied for the nuke); then the shot sound
// and its volume, the crosshair size and cell, the instant-hit radius and the death kind.
// clang-format off
constexpr WeaponEntry kCatalogue[] = {
    {WeaponId::Bow,            u"Bow",             0,     0.5f,     50.0f, 200.0f, 30.0f,
     SoundId::BowShoot,       0.6f,  16.0f, {0, 35, 16, 16}, 0.0f,  0},
    {WeaponId::Pistol,         u"Pistol",          2000,  0.05f,    30.0f, 250.0f, 10.0f,
     SoundId::Pistol,         0.6f,  8.0f,  {0, 0, 8, 8},    4.0f,  0},
    {WeaponId::Rifle,          u"Rifle",           4000,  0.25f,    3.0f,  200.0f, 4.0f,
     SoundId::Rifle,          0.6f,  8.0f,  {0, 0, 8, 8},    7.0f,  2},
    {WeaponId::Shotgun,        u"Shotgun",         8000,  1.0f,     4.0f,  200.0f, 30.0f,
     SoundId::Shotgun,        0.65f, 8.0f,  {0, 0, 8, 8},    20.0f, 3},
    {WeaponId::AssaultRifle,   u"Assault Rifle",   12000, 0.1f,     20.0f, 240.0f, 5.0f,
     SoundId::AssaultRifle,   0.4f,  34.0f, {9, 0, 34, 34},  12.0f, 2},
    {WeaponId::CatCannon,      u"\"Cat\"apult",    18000, 1.0f,     50.0f, 200.0f, 30.0f,
     SoundId::CatShoot,       0.6f,  8.0f,  {0, 0, 8, 8},    0.0f,  0},
    {WeaponId::Minigun,        u"Minigun",         24000, 0.05f,    20.0f, 300.0f, 4.0f,
     SoundId::MinigunShoot,   0.5f,  34.0f, {9, 0, 34, 34},  12.0f, 2},
    {WeaponId::RocketLauncher, u"Rocket Launcher", 30000, 1.0f,     50.0f, 200.0f, 30.0f,
     SoundId::RocketLauncher, 0.8f,  8.0f,  {0, 0, 8, 8},    0.0f,  0},
    {WeaponId::IonCannon,      u"Particle Gun",    40000, 2.1f,     20.0f, 200.0f, 20.0f,
     SoundId::IonCannonShoot, 0.6f,  32.0f, {80, 0, 32, 32}, 0.0f,  0},
    {WeaponId::Nuke,           u"Nuke",            65000, 10000.0f, 50.0f, 200.0f, 30.0f,
     SoundId::Nuclear,        2.0f,  34.0f, {44, 0, 34, 34}, 0.0f,  0},
};
// clang-format on

static_assert(std::size(kCatalogue) == kWeaponCount, "one catalogue row for each weapon id");

constexpr bool EveryRowSitsAtItsId() {
    for (std::int32_t i = 0; i < kWeaponCount; ++i) {
        if (WeaponIndex(kCatalogue[i].id) != i) {
            return false;
        }
    }
    return true;
}

static_assert(EveryRowSitsAtItsId(), "the catalogue rows are in id order");

}  // namespace

const WeaponEntry* GetWeaponEntry(WeaponId id) {
    const std::int32_t index = WeaponIndex(id);
    if (index < 0 || index >= kWeaponCount) {
        return nullptr;
    }
    return &kCatalogue[index];
}

Weapon* CreateWeapon(WeaponId id) {
    // Every id has its case, so that the compiler names an id left out; Count names no weapon.
    switch (id) {
        case WeaponId::Bow:
            return new Bow();
        case WeaponId::Pistol:
            return new Pistol();
        case WeaponId::Rifle:
            return new Rifle();
        case WeaponId::Shotgun:
            return new Shotgun();
        case WeaponId::AssaultRifle:
            return new AssaultRifle();
        case WeaponId::CatCannon:
            return new CatCannon();
        case WeaponId::Minigun:
            return new Minigun();
        case WeaponId::RocketLauncher:
            return new RocketLauncher();
        case WeaponId::IonCannon:
            return new IonCannon();
        case WeaponId::Nuke:
            return new Nuke();
        case WeaponId::Count:
            break;
    }
    return new Pistol();
}
