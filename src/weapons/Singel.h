#pragma once

#include <cstdint>

#include "weapons/Weapon.h"

// Base of the single-shot weapons: one shot per press of the button. Its Fire is the instant-hit
// shot of the pistol, the rifle and the shotgun; the weapons that launch projectiles override it.
class Singel : public Weapon {
public:
    // Shows the weapon's crosshair, restarts the cooldown and shows ready.
    bool Select() override;
    // 1.0 while the weapon shows ready (and always for the pistol), else cooldown / fireInterval.
    float GetReloadFraction() const override;
    // The instant hit: refused (and ready again) while the press that fired is still held;
    // otherwise kills the crows the hit circle touches (or, for an area shot, every crow within
    // the radius scaled by the crow's size), scores them and alarms the flock.
    bool Fire(Vector2 point) override;

    bool IsReady() const { return ready; }
    float GetHitRadius() const { return hitRadius; }
    std::int32_t GetDeathKind() const { return deathKind; }

protected:
    // Takes the catalogue numbers of the weapon; sound, volume and look come from there too.
    explicit Singel(WeaponId id);

    // The sound of a hit: a puff for the shotgun, a crow's cry for the others.
    void PlayHitSound() const;

    SoundId fireSound{};  // set from the catalogue
    std::int32_t deathKind = 0;
    float hitRadius = 0.0f;
    float fireVolume = 0.0f;
    bool ready = true;  // the reload bar shows ready
};
