/*
 * Launches through the projectile manager and leaves the kills to the missile's explosion; a press
 * still held launches nothing more.
 */
#include "weapons/Nuke.h"

#include "engine/SoundManager.h"
#include "weapons/NuclearMissile.h"
#include "world/ProjectileManager.h"

Nuke::Nuke() : Singel(WeaponId::Nuke) {}

bool Nuke::Fire(Vector2 point) {
    if (triggerLatched) {
        return false;
    }
    SoundManager::Get().Play(fireSound, false, fireVolume);
    ProjectileManager::Get().Add(new NuclearMissile(point));
    Deselect();
    return true;
}
