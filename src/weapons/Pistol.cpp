/*
 * Fires through Singel's single-circle branch with the pistol's catalogue numbers.
 */
#include "weapons/Pistol.h"

Pistol::Pistol() : Singel(WeaponId::Pistol) {}
