/*
 * Runs an automatic gun on top of the trigger loop in Weapon::Update, which calls Fire for each
 * shot that falls due. Fire gathers kills into a combo and keeps one looping shot sound per burst;
 * Update then ages the combo and ends the burst once the button is up. The idle flag links the
 * two: a real shot clears it and the wind-down sets it, so the wind-down runs once per burst.
 * Select has to come before firing, because it resets the spin and starts the hum.
 */
#include "weapons/Minigun.h"

#include <algorithm>
#include <cstdint>

#include "engine/SoundManager.h"
#include "weapons/ShotLook.h"
#include "weapons/WeaponCatalogue.h"
#include "world/Crow.h"
#include "world/CrowManager.h"

namespace {
constexpr float kComboWindow = 0.15f;
constexpr float kWindDown = 1.0f;
}  // namespace

Minigun::Minigun() : Weapon(0, 0.2f) {
    ApplyCatalogueEntry(WeaponId::Minigun);
    const WeaponEntry* entry = GetWeaponEntry(WeaponId::Minigun);
    fireSound = entry->fireSound;
    deathKind = entry->deathKind;
    hitRadius = entry->hitRadius;
    fireVolume = entry->fireVolume;
}

bool Minigun::Update(float dt) {
    // The base call comes first because it may call Fire and it clears triggerLatched when the
    // button is up; the lines below depend on both.
    const bool result = Weapon::Update(dt);
    SoundManager& sound = SoundManager::Get();
    spin = std::min(spin + dt, 1.0f);
    if (humChannel != nullptr) {
        sound.SetVolume(humChannel, spin * 0.5f);
    }
    // A hit made in the base call above loses this frame's dt at once, so its window ends the
    // frame at 0.15 - dt.
    combo.Update(dt);
    if (!idle && !triggerLatched) {
        // The trigger is up and the gun has not wound down yet.
        sound.Play(SoundId::MinigunRelease, false, 1.0f);
        if (shootChannel != nullptr) {
            sound.StopLooping(shootChannel);
            shootChannel = nullptr;
        }
        // A positive cooldown makes Weapon::Update hold its fire even if the button is pressed
        // again during the wind-down.
        cooldown = kWindDown;
        idle = true;
    }
    return result;
}

bool Minigun::Fire(Vector2 point) {
    // Returning true keeps the base from shrinking the recoil, while the early exit skips the
    // sound, the hits and the alarm.
    if (spin < 1.0f) {
        return true;
    }
    idle = false;
    SoundManager& sound = SoundManager::Get();
    if (shootChannel == nullptr) {
        shootChannel = sound.Play(fireSound, true, fireVolume);
    }
    const auto hits = CrowManager::Get().CrowsInCircle(point, hitRadius);
    const auto n = static_cast<std::int32_t>(hits.size());
    if (n > 0) {
        combo.Add(n, kComboWindow, point);
    }
    for (Crow* crow : hits) {
        if (!crow->IsDying()) {
            crow->Kill(deathKind, 0.0f, 0.0f);
        }
    }
    if (n > 0) {
        PlayCrowCry();
    }
    ShotLook::Show(GetWeaponIndex(), point, n);
    ApplyRecoil();
    AlarmFlock(0.0f);
    return true;
}

bool Minigun::Select() {
    ShowCrosshair();
    spin = 0.0f;
    idle = false;
    shootChannel = nullptr;
    humChannel = SoundManager::Get().Play(SoundId::MinigunBackground, true, 0.0f);
    return true;
}

bool Minigun::Deselect() {
    SoundManager& sound = SoundManager::Get();
    if (shootChannel != nullptr) {
        sound.Stop(shootChannel);
        shootChannel = nullptr;
        sound.Play(SoundId::MinigunRelease, false, 1.0f);
    }
    if (humChannel != nullptr) {
        sound.Stop(humChannel);
        humChannel = nullptr;
    }
    return Weapon::Deselect();
}

float Minigun::GetReloadFraction() const {
    // The wind-down lasts exactly 1 s, so the seconds left serve as the fraction without a
    // division: 0.4 s left reads as 0.4.
    return idle ? cooldown : 1.0f;
}
