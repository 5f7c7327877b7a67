/*
 * Sets areaShot, which sends Singel's Fire into its per-crow radius branch.
 */
#include "weapons/Shotgun.h"

Shotgun::Shotgun() : Singel(WeaponId::Shotgun) {
    areaShot = true;
}
