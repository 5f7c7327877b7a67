#include "weapons/WeaponCatalogue.h"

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

// Index order is the shop's order. The nuke's recoil per shot is never applied.
const WeaponEntry kCatalogue[kWeaponCount] = {
    // name, price, interval, max recoil, recovery, per shot, sound, volume, crosshair, radius, kind
    {u"Bow", 0, 0.5f, 50.0f, 200.0f, 30.0f, 5, 0.6f, 16.0f, {0, 35, 16, 16}, 0.0f, 0},
    {u"Pistol", 2000, 0.05f, 30.0f, 250.0f, 10.0f, 3, 0.6f, 8.0f, {0, 0, 8, 8}, 4.0f, 0},
    {u"Rifle", 4000, 0.25f, 3.0f, 200.0f, 4.0f, 4, 0.6f, 8.0f, {0, 0, 8, 8}, 7.0f, 2},
    {u"Shotgun", 8000, 1.0f, 4.0f, 200.0f, 30.0f, 7, 0.65f, 8.0f, {0, 0, 8, 8}, 20.0f, 3},
    {u"Assault Rifle", 12000, 0.1f, 20.0f, 240.0f, 5.0f, 8, 0.4f, 34.0f, {9, 0, 34, 34}, 12.0f, 2},
    {u"\"Cat\"apult", 18000, 1.0f, 50.0f, 200.0f, 30.0f, 9, 0.6f, 8.0f, {0, 0, 8, 8}, 0.0f, 0},
    {u"Minigun", 24000, 0.05f, 20.0f, 300.0f, 4.0f, 13, 0.5f, 34.0f, {9, 0, 34, 34}, 12.0f, 2},
    {u"Rocket Launcher", 30000, 1.0f, 50.0f, 200.0f, 30.0f, 14, 0.8f, 8.0f, {0, 0, 8, 8}, 0.0f, 0},
    {u"Particle Gun", 40000, 2.1f, 20.0f, 200.0f, 20.0f, 16, 0.6f, 32.0f, {80, 0, 32, 32}, 0.0f, 0},
    {u"Nuke", 65000, 10000.0f, 50.0f, 200.0f, 30.0f, 17, 2.0f, 34.0f, {44, 0, 34, 34}, 0.0f, 0},
};

}  // namespace

const WeaponEntry* GetWeaponEntry(std::int32_t index) {
    if (index < 0 || index >= kWeaponCount) {
        return nullptr;
    }
    return &kCatalogue[index];
}

Weapon* CreateWeapon(std::int32_t index) {
    switch (index) {
        case 0:
            return new Bow();
        case 2:
            return new Rifle();
        case 3:
            return new Shotgun();
        case 4:
            return new AssaultRifle();
        case 5:
            return new CatCannon();
        case 6:
            return new Minigun();
        case 7:
            return new RocketLauncher();
        case 8:
            return new IonCannon();
        case 9:
            return new Nuke();
        default:
            return new Pistol();
    }
}
