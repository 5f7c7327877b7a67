/*
 * Launches one Arrow per press and ignores a held trigger; striking and scoring are left to the
 * arrow.
 */
#include "weapons/Bow.h"

#include "engine/SoundManager.h"
#include "weapons/Arrow.h"
#include "world/ProjectileManager.h"

Bow::Bow() : Singel(WeaponId::Bow) {}

bool Bow::Fire(Vector2 point) {
    if (triggerLatched) {
        return false;
    }
    SoundManager::Get().Play(fireSound, false, fireVolume);
    ProjectileManager::Get().Add(new Arrow(point));
    ApplyRecoil();
    return true;
}
