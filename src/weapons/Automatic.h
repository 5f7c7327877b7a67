#pragma once

#include <cstdint>

#include "weapons/Weapon.h"

// Base of the automatic weapons: holding the button keeps firing, and the kills are scored
// together as a combo once no hit has come for a short while.
class Automatic : public Weapon {
public:
    // The base update, then the combo timer.
    bool Update(float dt) override;

protected:
    // Takes the catalogue numbers of the weapon.
    explicit Automatic(WeaponId id);

    SoundId fireSound{};  // set from the catalogue
    std::int32_t deathKind = 0;
    Combo combo;
    float hitRadius = 0.0f;
    float fireVolume = 0.0f;
};
