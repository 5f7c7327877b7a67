/*
 * Launches a BlackHole per shot, which does the catching and scoring, and manages a looping hum
 * whose channel is held from Select to Deselect.
 */
#include "weapons/IonCannon.h"

#include <algorithm>

#include "engine/SoundManager.h"
#include "weapons/BlackHole.h"
#include "world/ProjectileManager.h"

IonCannon::IonCannon() : Weapon(0, 10.0f) {
    ApplyCatalogueEntry(WeaponId::IonCannon);
}

bool IonCannon::Update(float dt) {
    const bool result = Weapon::Update(dt);
    // The hum reaches its full volume of 0.5 after one second.
    fade = std::min(fade + dt, 1.0f);
    if (humChannel != nullptr) {
        SoundManager::Get().SetVolume(humChannel, fade * 0.5f);
    }
    return result;
}

bool IonCannon::Fire(Vector2 point) {
    // Automatic: a held trigger keeps firing.
    SoundManager::Get().Play(SoundId::IonCannonShoot, false, 0.6f);
    AlarmFlock(0.0f);
    ProjectileManager::Get().Add(new BlackHole(point));
    ApplyRecoil();
    return true;
}

bool IonCannon::Select() {
    ShowCrosshair();
    fade = 0.0f;
    // Starts at volume 0 to match the fade that was just reset.
    humChannel = SoundManager::Get().Play(SoundId::IonCannonBackground, true, 0.0f);
    return true;
}

bool IonCannon::Deselect() {
    if (humChannel != nullptr) {
        SoundManager::Get().StopLooping(humChannel);
        // Cleared so that Update stops setting the volume of a channel this weapon has given up.
        humChannel = nullptr;
    }
    return Weapon::Deselect();
}
