/*
 * Turns a held press into timed shots and holds the scoring shared by weapons and projectiles.
 * Each Update runs the cooldown down, moves the crosshair and finds the press that acts as the
 * trigger, then either recovers the recoil or calls Fire for every shot that fell due since the
 * last frame. The spread is read before Fire, so recoil added by a shot widens only later ones.
 * The crosshair and its last position are static: two weapons updated in the same frame would
 * disturb each other's aim.
 */
#include "weapons/Weapon.h"

#include <algorithm>
#include <cmath>

#include "app/InputManager.h"
#include "app/Random.h"
#include "engine/SoundManager.h"
#include "ui/IUIImage.h"
#include "ui/UIRoot.h"
#include "weapons/GameSession.h"
#include "weapons/WeaponCatalogue.h"
#include "world/CrowManager.h"
#include "world/ShotEffects.h"
#include "world/SilhouetteManager.h"

IUIImage* Weapon::crosshair = nullptr;
std::int32_t Weapon::crosshairUsers = 0;
Vector2 Weapon::lastCrosshairPosition;
std::int32_t Weapon::multiKillCount = 0;

namespace {

// trunc(float(n^exponent) * 100), the power taken in double precision with the exponent as a
// float and rounded to a float before the multiplication.
std::int32_t PowerPoints(std::int32_t n, float exponent) {
    // A negative n would make std::pow return NaN, which has no defined conversion to an integer.
    if (n <= 0) {
        return 0;
    }
    const float power =
        static_cast<float>(std::pow(static_cast<double>(n), static_cast<double>(exponent)));
    // For n = 2 and exponent 1.7 the power is about 3.249, which gives 324 points.
    return static_cast<std::int32_t>(power * 100.0f);
}

}  // namespace

Weapon::Weapon(std::int32_t price, float fireInterval) : price(price), fireInterval(fireInterval) {
    if (crosshair == nullptr) {
        crosshair = new IUIImage(u"Graphics/Crosshair.png", 30, 0.0f, 0.0f);
        crosshair->SetCentered(true);
        crosshair->Hide();
    }
    crosshairUsers += 1;
}

Weapon::~Weapon() {
    crosshairUsers -= 1;
    if (crosshairUsers == 0 && crosshair != nullptr) {
        // The image is removed through UIRoot, and clearing the pointer lets the next weapon
        // created build a new one.
        UIRoot::Get().DeleteChild(crosshair);
        crosshair = nullptr;
    }
}

bool Weapon::Update(float dt) {
    const SilhouetteManager& town = SilhouetteManager::Get();
    if (!town.IsPanning()) {
        cooldown -= dt;
    }
    InputManager& input = InputManager::Get();
    crosshair->SetPosition(input.GetMousePosition());
    const Vector2 p = crosshair->GetPosition();
    Vector2 velocity{p.x - lastCrosshairPosition.x, p.y - lastCrosshairPosition.y};
    // With dt 0 the division would give infinities or NaN, so the plain difference stays.
    if (dt != 0.0f) {
        velocity.x /= dt;
        velocity.y /= dt;
    }

    // The touch in pressId stays the trigger until it is gone. Only then can another touch take
    // over, and only in its Pressed phase, so a second touch cannot restart a held press.
    bool held = input.FindTouch(pressId) != nullptr;
    if (!held) {
        for (const Touch& touch : input.GetTouches()) {
            if (touch.phase == TouchPhase::Pressed) {
                pressId = touch.id;
                held = true;
                break;
            }
        }
    }

    if (!held) {
        RecoverRecoil(dt);
        // Drops the time that piles up while the button is up; otherwise the next press would fire
        // a whole run of overdue shots at once.
        if (cooldown < 0.0f) {
            cooldown = 0.0f;
        }
        triggerLatched = false;
    } else if (town.IsPanning()) {
        // Dragging the view: the trigger waits.
    } else if (cooldown > 0.0f) {
        RecoverRecoil(dt);
    } else {
        bool fired = false;
        do {
            // The shot was due t seconds after the previous frame.
            const float t = dt + cooldown;
            // Adding the interval, rather than setting it, keeps the rate independent of the frame
            // length. With an interval of 0.05, dt 0.1 and cooldown at -0.08, shots go off at t =
            // 0.02 and 0.07, and cooldown ends at 0.02. The interval must be above 0 or the loop
            // would not end.
            cooldown += fireInterval;
            const float a = static_cast<float>(Rand() % 100 - 50) * 0.01f;
            const float b = static_cast<float>(Rand() % 100 - 50) * 0.01f;
            Vector2 offset{a, b};
            // A zero vector cannot be normalised and gives no offset. Any other draw lands recoil
            // pixels from the aim: (0.3, -0.4) becomes (0.6, -0.8), and with recoil 10 the offset
            // is (6, -8).
            if (a != 0.0f || b != 0.0f) {
                const float length = std::sqrt(a * a + b * b);
                offset.x /= length;
                offset.y /= length;
            }
            offset.x *= recoil;
            offset.y *= recoil;
            recoilOffset = offset;
            const Vector2 shot{lastCrosshairPosition.x + velocity.x * t + offset.x,
                               lastCrosshairPosition.y + velocity.y * t + offset.y};
            fired = Fire(shot);
            // Set after Fire, not before: Singel::Fire reads the flag to tell the first call of a
            // press from the later ones.
            triggerLatched = true;
        } while (cooldown <= 0.0f);
        if (!fired) {
            RecoverRecoil(dt);
        }
    }

    // Stored on every path, fired or not, so the next velocity spans just one frame.
    lastCrosshairPosition = crosshair->GetPosition();
    return true;
}

bool Weapon::Deselect() {
    // The crosshair is shared, so the old weapon must be deselected before the new one is
    // selected, or the new one's mark would be hidden.
    crosshair->Hide();
    selected = false;
    return true;
}

float Weapon::GetReloadFraction() const {
    return cooldown / fireInterval;
}

std::int32_t Weapon::KillPoints(std::int32_t n) {
    return PowerPoints(n, 1.7f);
}

std::int32_t Weapon::ComboPoints(std::int32_t k) {
    return PowerPoints(k, 1.64f);
}

void Weapon::AddPoints(std::int32_t points) {
    GameSession& session = GameSession::Get();
    session.score += points;
    session.roundScore += points;
}

void Weapon::ScoreKills(std::int32_t n, Vector2 at) {
    // Points grow faster than kills: two crows in one shot give 324, two separate shots 100 each.
    ScoreShot(KillPoints(n), at);
}

void Weapon::ScoreShot(std::int32_t points, Vector2 at) {
    AddPoints(points);
    ShotEffects::Get().ShowPoints(points, at);
}

void Weapon::RecordKills(std::int32_t n) {
    if (n >= multiKillCount) {
        multiKillCount = n;
    }
}

void Weapon::AlarmFlock(float delay) {
    CrowManager::Get().Alarm(delay);
}

void Weapon::PlayCrowCry() {
    SoundManager::Get().Play(CrowCry(Rand() % kCrowCryCount), false, 0.5f);
}

void Weapon::Combo::Add(std::int32_t n, float window, Vector2 at) {
    kills += n;
    // Restarts the window instead of adding to it, so the combo closes one window after its last
    // hit.
    timer = window;
    lastHit = at;
}

void Weapon::Combo::Update(float dt) {
    timer -= dt;
    // Without kills the timer just runs on below 0, which does no harm because Add sets it afresh.
    // Hits of 2 and 1 crows in one combo score together as ComboPoints(3), 606 points.
    if (timer < 0.0f && kills > 0) {
        ScoreShot(ComboPoints(kills), lastHit);
        timer = 0.0f;
        kills = 0;
    }
}

void Weapon::ApplyCatalogueEntry(WeaponId id) {
    // The id must be in the catalogue, as the entry is read at once. Until this runs, weaponIndex
    // is 0 and GetWeaponIndex answers for that entry.
    const WeaponEntry* entry = GetWeaponEntry(id);
    weaponIndex = WeaponIndex(id);
    price = entry->price;
    fireInterval = entry->fireInterval;
    maxRecoil = entry->maxRecoil;
    recoilRecovery = entry->recoilRecovery;
    recoilPerShot = entry->recoilPerShot;
}

void Weapon::ShowCrosshair() {
    const WeaponEntry* entry = GetWeaponEntry(GetWeaponIndex());
    // Size and cell are set at each selection because the previous weapon left its own look on the
    // shared image.
    crosshair->SetSize(entry->crosshairSize, entry->crosshairSize);
    crosshair->SetTextureRect(entry->crosshairCell);
    crosshair->Show();
    selected = true;
}

void Weapon::ApplyRecoil() {
    recoil = std::min(maxRecoil, recoil + recoilPerShot);
}

void Weapon::RecoverRecoil(float dt) {
    // Stops at 0 so that a long pause cannot leave a negative spread; a recovery of 20 over 0.1 s
    // takes off 2 pixels.
    recoil = std::max(0.0f, recoil - recoilRecovery * dt);
}
