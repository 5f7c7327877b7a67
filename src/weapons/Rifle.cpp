/*
 * Fires through Singel's single-circle branch with the rifle's catalogue numbers.
 */
#include "weapons/Rifle.h"

Rifle::Rifle() : Singel(WeaponId::Rifle) {}
