/*
 * Implements the weapons that fire once per press. Weapon::Update calls Fire each time the
 * cooldown runs out during a press and sets triggerLatched after the call, so Fire uses that flag
 * to refuse every call but the first. An accepted shot tests one circle for the whole flock or,
 * with areaShot, a circle sized for each crow; it then scores and draws the result and ends with
 * recoil and the alarm. The id given to the constructor must have a catalogue entry, since the
 * entry is read straight away.
 */
#include "weapons/Singel.h"

#include <cstddef>
#include <vector>

#include "app/Random.h"
#include "engine/SoundManager.h"
#include "weapons/ShotLook.h"
#include "weapons/WeaponCatalogue.h"
#include "world/Crow.h"
#include "world/CrowManager.h"

Singel::Singel(WeaponId id) : Weapon(GetWeaponEntry(id)->price, GetWeaponEntry(id)->fireInterval) {
    ApplyCatalogueEntry(id);
    const WeaponEntry* entry = GetWeaponEntry(id);
    fireSound = entry->fireSound;
    fireVolume = entry->fireVolume;
    hitRadius = entry->hitRadius;
    deathKind = entry->deathKind;
}

bool Singel::Select() {
    ShowCrosshair();
    // Clearing the cooldown lets the next press fire at once, however much of the last interval
    // was left.
    cooldown = 0.0f;
    ready = true;
    return true;
}

float Singel::GetReloadFraction() const {
    if (ready || GetWeaponIndex() == WeaponId::Pistol) {
        return 1.0f;
    }
    return cooldown / fireInterval;
}

bool Singel::Fire(Vector2 point) {
    if (triggerLatched) {
        ready = true;
        // False tells Weapon::Update that nothing went off, so the recoil shrinks although the
        // button is still held.
        return false;
    }
    ready = false;
    SoundManager::Get().Play(fireSound, false, fireVolume);
    CrowManager& crows = CrowManager::Get();
    if (!areaShot) {
        const auto hits = crows.CrowsInCircle(point, hitRadius);
        const auto n = static_cast<std::int32_t>(hits.size());
        RecordKills(n);
        ScoreKills(n, point);
        ShotLook::Show(GetWeaponIndex(), point, n);
        for (Crow* crow : hits) {
            crow->Kill(deathKind, 0.0f, 0.0f);
        }
        if (n > 0) {
            PlayHitSound();
        }
    } else {
        // The spread covers a larger circle around bigger (nearer) crows.
        std::int32_t count = 0;
        for (std::size_t i = 0; i < crows.GetActiveCount(); ++i) {
            Crow* crow = crows.GetActiveCrow(i);
            if (crow->IsDying()) {
                continue;
            }
            // Scale 0.6 leaves hitRadius as it is, 1.0 widens it by 20% and 0.4 narrows it by 10%.
            const float radius = hitRadius * (1.0f - (0.6f - crow->GetScale()) * 0.5f);
            if (crow->HitTest(point, radius)) {
                count += 1;
                crow->Kill(deathKind, 0.0f, 0.0f);
            }
        }
        if (count > 0) {
            PlayHitSound();
        }
        RecordKills(count);
        // Three kills give 900 points here, against 647 from KillPoints(3).
        ScoreShot(count * count * 100, point);
        ShotLook::Show(GetWeaponIndex(), point, count);
    }
    ApplyRecoil();
    AlarmFlock(0.0f);
    return true;
}

void Singel::PlayHitSound() const {
    if (GetWeaponIndex() == WeaponId::Shotgun) {
        SoundManager::Get().Play(SoundId::Poof, false, 1.0f);
    } else {
        PlayCrowCry();
    }
}
