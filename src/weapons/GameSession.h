#pragma once

#include <cstdint>
#include <vector>

#include "weapons/WeaponCatalogue.h"

class Weapon;

// What a game in progress owns across its screens: the score, the points of the current round,
// the round counter, the weapons bought in the shop and the one chosen for the next round.
// Created on first use with a new Bow as the only owned and current weapon; destroyed at exit.
class GameSession {
public:
    static GameSession& Get();

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Whether a weapon with that id is owned.
    bool IsOwned(WeaponId id) const;
    // Takes a freshly created weapon. When one of the same id is owned, that one becomes current
    // and the fresh one is deleted; otherwise the fresh one is bought: it becomes current, joins
    // the owned weapons and its price is taken from the score (the shop checks affordability).
    void SelectWeapon(Weapon* weapon);
    // A new game: every owned weapon is deleted, a new Bow becomes the only owned and current
    // weapon, and score, round score and round are 0.
    void Reset();

    // The owned weapons in order of purchase.
    const std::vector<Weapon*>& GetOwnedWeapons() const { return ownedWeapons; }

    std::int32_t score = 0;           // the player's points
    std::int32_t roundScore = 0;      // points won in the current round
    std::int32_t round = 0;           // rounds played: the 0-based number of the coming round
    Weapon* currentWeapon = nullptr;  // the weapon for the next round; one of the owned weapons
    // The seed the game in progress started from: with the frames it was played in, it decides
    // everything that happened in it.
    std::uint64_t seed = 0;

private:
    GameSession();
    ~GameSession();

    // Deletes the owned weapons, the last bought first.
    void DeleteWeapons();

    std::vector<Weapon*> ownedWeapons;  // owned
};
