/*
 * Fires one shot per Fire call at the crows around the point, leaving the scoring to the combo
 * whose timer the base class's Update advances.
 */
#include "weapons/AssaultRifle.h"

#include "engine/SoundManager.h"
#include "weapons/ShotLook.h"
#include "world/Crow.h"
#include "world/CrowManager.h"

namespace {
constexpr float kComboWindow = 0.18f;
}  // namespace

AssaultRifle::AssaultRifle() : Automatic(WeaponId::AssaultRifle) {}

bool AssaultRifle::Fire(Vector2 point) {
    SoundManager::Get().Play(fireSound, false, fireVolume);
    const auto hits = CrowManager::Get().CrowsInCircle(point, hitRadius);
    const auto n = static_cast<std::int32_t>(hits.size());
    if (n > 0) {
        // The combo gets every crow the circle returned, while the loop below kills only those not
        // dying yet.
        combo.Add(n, kComboWindow, point);
        PlayCrowCry();
    }
    for (Crow* crow : hits) {
        if (!crow->IsDying()) {
            crow->Kill(deathKind, 0.0f, 0.0f);
        }
    }
    ShotLook::Show(GetWeaponIndex(), point, n);
    ApplyRecoil();
    AlarmFlock(0.0f);
    return true;
}

bool AssaultRifle::Select() {
    ShowCrosshair();
    return true;
}

float AssaultRifle::GetReloadFraction() const {
    return 1.0f;
}
