#pragma once

#include <cstdint>

#include "app/Types.h"
#include "weapons/WeaponCatalogue.h"

class IUIImage;

// Base of the ten weapons. Update, called once per frame while a round runs, turns the left
// button and the mouse movement into shots: it keeps the shared crosshair on the mouse, counts
// down the time to the next shot, keeps the random spread (recoil) growing while firing and
// shrinking while not, and calls the weapon's own Fire as often as the fire interval allows, at
// the crosshair position interpolated to the moment each shot was due. What a shot does is the
// business of each weapon class. The shared scoring steps (kill points, combos, the multi-kill
// record, the flock's alarm) live here so that weapons and projectiles use one rule.
class Weapon {
public:
    // Creates the shared crosshair with the first weapon alive.
    Weapon(std::int32_t price, float fireInterval);
    // Destroys the shared crosshair with the last weapon alive.
    virtual ~Weapon();
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    // Trigger, cooldown, recoil and the shot loop. Returns true.
    virtual bool Update(float dt);
    // Fires one shot aimed at point; true when a shot went off.
    virtual bool Fire(Vector2 point) = 0;
    // Shows the crosshair in the weapon's look and marks the weapon selected; returns true.
    virtual bool Select() = 0;
    // Hides the crosshair and clears the selected flag; returns true.
    virtual bool Deselect();
    // Fill of the reload bar, 1.0 meaning ready: cooldown / fireInterval here.
    virtual float GetReloadFraction() const;

    // The weapon's id: its catalogue index.
    WeaponId GetWeaponIndex() const { return WeaponAt(weaponIndex); }
    std::int32_t GetPrice() const { return price; }
    bool IsSelected() const { return selected; }
    bool IsTriggerLatched() const { return triggerLatched; }
    float GetCooldown() const { return cooldown; }
    float GetFireInterval() const { return fireInterval; }
    float GetRecoil() const { return recoil; }
    float GetMaxRecoil() const { return maxRecoil; }
    float GetRecoilRecovery() const { return recoilRecovery; }
    float GetRecoilPerShot() const { return recoilPerShot; }
    Vector2 GetRecoilOffset() const { return recoilOffset; }
    // Sets the current spread directly (it is otherwise the result of earlier shots).
    void SetRecoil(float value) { recoil = value; }

    // The aiming mark all weapons share; it exists while any weapon does.
    static IUIImage* crosshair;
    // Number of weapon objects alive.
    static std::int32_t crosshairUsers;
    // Crosshair position at the end of the previous Update; the screens set it when they slide
    // so that the first shot does not sweep from an old position.
    static Vector2 lastCrosshairPosition;
    // Largest number of crows one shot killed since the play screen last looked.
    static std::int32_t multiKillCount;

    // Points for n crows killed by one shot: trunc(float(n^1.7) * 100).
    static std::int32_t KillPoints(std::int32_t n);
    // Points for a combo of k kills of an automatic weapon: trunc(float(k^1.64) * 100).
    static std::int32_t ComboPoints(std::int32_t k);
    // Adds points to the session's score and round score.
    static void AddPoints(std::int32_t points);
    // Adds the points for n kills of one shot and shows them in a pop-up at the kills.
    static void ScoreKills(std::int32_t n, Vector2 at);
    // Adds the points one shot or combo scored and shows them in a pop-up at the kills.
    static void ScoreShot(std::int32_t points, Vector2 at);
    // Raises the multi-kill record to n when n is at least the record.
    static void RecordKills(std::int32_t n);
    // Raises the flock's alarm with a take-off delay in seconds (only the first alarm of a
    // round counts).
    static void AlarmFlock(float delay);
    // One of the five crow cries at volume 0.5.
    static void PlayCrowCry();

protected:
    // The kills of an automatic weapon, scored together once no hit came for a short while.
    struct Combo {
        float timer = 0.0f;
        std::int32_t kills = 0;
        Vector2 lastHit;  // where its pop-up shows

        // n more kills by a shot at `at`; the combo stays open for another window seconds.
        void Add(std::int32_t n, float window, Vector2 at);
        // Runs the timer down and scores the combo, with a pop-up at its last hit, once it has
        // run out.
        void Update(float dt);
    };

    // The catalogue numbers of one weapon (index, price, timing and recoil).
    void ApplyCatalogueEntry(WeaponId id);
    // Puts the crosshair in this weapon's look (its size and cell of the crosshair texture from
    // the catalogue), shows it and marks the weapon selected.
    void ShowCrosshair();
    // recoil = min(maxRecoil, recoil + recoilPerShot): the end of every shot that went off.
    void ApplyRecoil();
    // The spread shrinks while the weapon does not fire.
    void RecoverRecoil(float dt);

    std::int32_t weaponIndex = 0;  // the catalogue index of the weapon's id
    bool areaShot = false;
    bool selected = false;
    bool triggerLatched = false;  // Fire was called during the press that is held now
    std::int32_t price = 0;
    std::int32_t pressId = -1;  // id of the touch that holds the trigger
    float cooldown = 0.0f;      // seconds to the next shot; below 0 while a shot is overdue
    float fireInterval = 0.0f;
    float recoil = 0.0f;  // current spread in pixels
    float maxRecoil = 0.0f;
    float recoilRecovery = 0.0f;  // pixels per second
    float recoilPerShot = 0.0f;
    Vector2 recoilOffset;  // offset given to the last shot
};
