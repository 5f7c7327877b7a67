/*
 * Launches one Cat per press; a held trigger only sets the ready flag, which the next shot clears.
 * Hits and scoring are left to the cat.
 */
#include "weapons/CatCannon.h"

#include "engine/SoundManager.h"
#include "weapons/Cat.h"
#include "world/ProjectileManager.h"

CatCannon::CatCannon() : Singel(WeaponId::CatCannon) {}

bool CatCannon::Fire(Vector2 point) {
    if (triggerLatched) {
        ready = true;
        return false;
    }
    ready = false;
    SoundManager::Get().Play(fireSound, false, fireVolume);
    ProjectileManager::Get().Add(new Cat(point));
    ApplyRecoil();
    return true;
}
