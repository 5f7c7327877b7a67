/*
 * Owns the bought weapons and keeps currentWeapon pointing at one of them. Buying, choosing again
 * and starting over all go through here, so weapons are deleted in one place.
 */
#include "weapons/GameSession.h"

#include "weapons/Bow.h"

GameSession& GameSession::Get() {
    static GameSession session;
    return session;
}

GameSession::GameSession() {
    currentWeapon = new Bow();
    ownedWeapons.push_back(currentWeapon);
}

GameSession::~GameSession() {
    DeleteWeapons();
}

bool GameSession::IsOwned(WeaponId id) const {
    for (const Weapon* weapon : ownedWeapons) {
        if (weapon->GetWeaponIndex() == id) {
            return true;
        }
    }
    return false;
}

// The argument must be a new object, never one from ownedWeapons, since a matching id deletes it.
// Callers should use currentWeapon afterwards.
void GameSession::SelectWeapon(Weapon* weapon) {
    if (weapon == nullptr) {
        return;
    }
    for (Weapon* owned : ownedWeapons) {
        if (owned->GetWeaponIndex() == weapon->GetWeaponIndex()) {
            currentWeapon = owned;
            delete weapon;
            return;
        }
    }
    currentWeapon = weapon;
    ownedWeapons.push_back(weapon);
    // Reached only for a new id, so choosing an owned weapon again costs nothing.
    score -= weapon->GetPrice();
}

void GameSession::Reset() {
    // The shared crosshair goes with the last old weapon and comes back with the new bow.
    DeleteWeapons();
    currentWeapon = new Bow();
    ownedWeapons.push_back(currentWeapon);
    score = 0;
    roundScore = 0;
    round = 0;
}

void GameSession::DeleteWeapons() {
    while (!ownedWeapons.empty()) {
        delete ownedWeapons.back();
        ownedWeapons.pop_back();
    }
    // Avoids a dangling pointer until Reset assigns the new bow.
    currentWeapon = nullptr;
}
