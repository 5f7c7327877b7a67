/*
 * Copies an automatic weapon's firing numbers from its catalogue entry, which must exist for the
 * id, and ages the combo after each base update.
 */
#include "weapons/Automatic.h"

#include "weapons/WeaponCatalogue.h"

Automatic::Automatic(WeaponId id)
    : Weapon(GetWeaponEntry(id)->price, GetWeaponEntry(id)->fireInterval) {
    ApplyCatalogueEntry(id);
    const WeaponEntry* entry = GetWeaponEntry(id);
    fireSound = entry->fireSound;
    deathKind = entry->deathKind;
    hitRadius = entry->hitRadius;
    fireVolume = entry->fireVolume;
}

bool Automatic::Update(float dt) {
    Weapon::Update(dt);
    combo.Update(dt);
    return true;
}
