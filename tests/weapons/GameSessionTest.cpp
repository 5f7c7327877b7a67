// The game session: owned weapons, buying, re-selecting and a new game.
#include <gtest/gtest.h>

#include "weapons/GameSession.h"
#include "weapons/Pistol.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalogue.h"
#include "weapons/WeaponFixture.h"

namespace {

class GameSessionTest : public WeaponTest {};

TEST_F(GameSessionTest, NewGameOwnsOnlyTheBowWhichIsCurrent) {
    GameSession& session = GameSession::Get();
    session.score = 500;
    session.roundScore = 120;
    session.round = 7;
    // Gives the session a second weapon and, with the values above, leaves Reset something to
    // undo.
    session.SelectWeapon(CreateWeapon(WeaponId::Minigun));
    ASSERT_EQ(session.GetOwnedWeapons().size(), 2u);

    session.Reset();
    EXPECT_EQ(session.score, 0);
    EXPECT_EQ(session.roundScore, 0);
    EXPECT_EQ(session.round, 0);
    ASSERT_EQ(session.GetOwnedWeapons().size(), 1u);
    ASSERT_NE(session.currentWeapon, nullptr);
    // The current weapon must be the owned object itself, not another bow.
    EXPECT_EQ(session.currentWeapon, session.GetOwnedWeapons()[0]);
    EXPECT_EQ(session.currentWeapon->GetWeaponIndex(), WeaponId::Bow);
    for (int i = 0; i < kWeaponCount; ++i) {
        EXPECT_EQ(session.IsOwned(WeaponAt(i)), WeaponAt(i) == WeaponId::Bow) << "weapon " << i;
    }
}

TEST_F(GameSessionTest, BuyingAWeaponPaysItsPriceAndMakesItCurrent) {
    GameSession& session = GameSession::Get();
    // Exactly the pistol's price, so paying it leaves zero.
    session.score = 2000;
    Weapon* pistol = new Pistol();
    // The session takes over the object: the pointer passed in becomes the current weapon and is
    // not copied.
    session.SelectWeapon(pistol);
    EXPECT_EQ(session.score, 0);
    EXPECT_EQ(session.GetOwnedWeapons().size(), 2u);
    EXPECT_EQ(session.currentWeapon, pistol);
    EXPECT_TRUE(session.IsOwned(WeaponId::Pistol));
}

TEST_F(GameSessionTest, SelectingAnOwnedWeaponAgainIsFreeAndKeepsTheOwnedOne) {
    GameSession& session = GameSession::Get();
    Weapon* bow = session.currentWeapon;
    // Exactly the launcher's price. With nothing left afterwards, taking the bow back at an
    // unchanged score of 0 shows that no price was charged.
    session.score = 30000;
    session.SelectWeapon(CreateWeapon(WeaponId::RocketLauncher));
    ASSERT_EQ(session.score, 0);
    ASSERT_NE(session.currentWeapon, bow);

    // The fresh bow is deleted (it no longer holds the crosshair), the owned one is current.
    const int users = Weapon::crosshairUsers;
    // The new bow is created after the count was read, so an equal count afterwards means its
    // share was given back when it was deleted.
    session.SelectWeapon(CreateWeapon(WeaponId::Bow));
    EXPECT_EQ(session.currentWeapon, bow);
    EXPECT_EQ(session.score, 0);
    EXPECT_EQ(session.GetOwnedWeapons().size(), 2u);
    EXPECT_EQ(Weapon::crosshairUsers, users);
}

}  // namespace
