#include "weapons/Automatic.h"

#include "weapons/WeaponCatalogue.h"

Automatic::Automatic(std::int32_t index)
    : Weapon(GetWeaponEntry(index)->price, GetWeaponEntry(index)->fireInterval) {
    ApplyCatalogueEntry(index);
    const WeaponEntry* entry = GetWeaponEntry(index);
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
