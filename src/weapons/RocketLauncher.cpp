/*
 * Leaves hits and scoring to the rocket.
 */
#include "weapons/RocketLauncher.h"

#include "engine/SoundManager.h"
#include "weapons/Rocket.h"
#include "world/ProjectileManager.h"

RocketLauncher::RocketLauncher() : Singel(WeaponId::RocketLauncher) {}

bool RocketLauncher::Fire(Vector2 point) {
    if (triggerLatched) {
        // Update gets here when the cooldown runs out under a held button, so the reload bar shows
        // ready without a shot.
        ready = true;
        return false;
    }
    ready = false;
    SoundManager::Get().Play(fireSound, false, fireVolume);
    ProjectileManager::Get().Add(new Rocket(point));
    ApplyRecoil();
    return true;
}
