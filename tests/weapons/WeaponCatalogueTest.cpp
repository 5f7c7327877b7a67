// The ten weapons of the shop: their numbers, their crosshair and the fallback of CreateWeapon.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/IUIImage.h"
#include "weapons/Singel.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalogue.h"
#include "weapons/WeaponFixture.h"

namespace {

// Adds nothing to WeaponTest; its SetUp gives each test a new session, an empty sound record and
// random seed 1. The tests build one weapon per loop pass and destroy it before the next.
class WeaponCatalogueTest : public WeaponTest {};

// Row i is checked against WeaponAt(i), so the rows must stay in index order: a weapon inserted in
// the middle shifts all later rows.
TEST_F(WeaponCatalogueTest, EveryWeaponHasItsNumbersAndCrosshair) {
    struct Row {
        const char16_t* name;
        int price;
        float interval;
        float maxRecoil;
        float recovery;
        float perShot;
        // One side length, compared with both width and height: the crosshairs are square.
        float crosshair;
        Rect cell;
    };
    // A larger kWeaponCount needs more rows here: missing ones would be zeroed, and their null
    // name cannot be made into a u16string below.
    const Row rows[kWeaponCount] = {
        {u"Bow", 0, 0.5f, 50, 200, 30, 16, {0, 35, 16, 16}},
        {u"Pistol", 2000, 0.05f, 30, 250, 10, 8, {0, 0, 8, 8}},
        {u"Rifle", 4000, 0.25f, 3, 200, 4, 8, {0, 0, 8, 8}},
        {u"Shotgun", 8000, 1.0f, 4, 200, 30, 8, {0, 0, 8, 8}},
        {u"Assault Rifle", 12000, 0.1f, 20, 240, 5, 34, {9, 0, 34, 34}},
        {u"\"Cat\"apult", 18000, 1.0f, 50, 200, 30, 8, {0, 0, 8, 8}},
        {u"Minigun", 24000, 0.05f, 20, 300, 4, 34, {9, 0, 34, 34}},
        {u"Rocket Launcher", 30000, 1.0f, 50, 200, 30, 8, {0, 0, 8, 8}},
        {u"Particle Gun", 40000, 2.1f, 20, 200, 20, 32, {80, 0, 32, 32}},
        {u"Nuke", 65000, 10000.0f, 50, 200, 30, 34, {44, 0, 34, 34}},
    };
    for (int i = 0; i < kWeaponCount; ++i) {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        const WeaponId id = WeaponAt(i);
        std::unique_ptr<Weapon> weapon(CreateWeapon(id));
        EXPECT_EQ(weapon->GetWeaponIndex(), id);
        EXPECT_EQ(weapon->GetPrice(), row.price);
        // The price is read from both the weapon and its catalogue entry, so the two cannot drift
        // apart.
        EXPECT_EQ(GetWeaponEntry(id)->price, row.price);
        // As a string object the name is compared by its text; two bare pointers would be compared
        // by address.
        EXPECT_EQ(std::u16string(GetWeaponEntry(id)->name), row.name);
        EXPECT_EQ(weapon->GetFireInterval(), row.interval);
        EXPECT_EQ(weapon->GetMaxRecoil(), row.maxRecoil);
        EXPECT_EQ(weapon->GetRecoilRecovery(), row.recovery);
        EXPECT_EQ(weapon->GetRecoilPerShot(), row.perShot);

        // The crosshair is shared by all weapons, so its size and texture cell are read only after
        // this weapon's own Select.
        EXPECT_TRUE(weapon->Select());
        EXPECT_TRUE(weapon->IsSelected());
        EXPECT_TRUE(Weapon::crosshair->IsVisible());
        EXPECT_EQ(Weapon::crosshair->GetSize().x, row.crosshair);
        EXPECT_EQ(Weapon::crosshair->GetSize().y, row.crosshair);
        const Rect cell = Weapon::crosshair->GetTextureRect();
        EXPECT_EQ(cell.x, row.cell.x);
        EXPECT_EQ(cell.y, row.cell.y);
        EXPECT_EQ(cell.width, row.cell.width);
        EXPECT_EQ(cell.height, row.cell.height);
        // Deselect hides the crosshair again, so the visibility check of the next row proves that
        // weapon's own Select.
        EXPECT_TRUE(weapon->Deselect());
        EXPECT_FALSE(weapon->IsSelected());
        EXPECT_FALSE(Weapon::crosshair->IsVisible());
    }
}

TEST_F(WeaponCatalogueTest, EachWeaponsShotPlaysItsOwnSoundOnceAtItsVolume) {
    // The minigun's looping shot sound is heard in its own tests.
    struct Row {
        WeaponId weapon;
        SoundId sound;
        float volume;
    };
    const Row rows[] = {
        {WeaponId::Bow, SoundId::BowShoot, 0.6f},
        {WeaponId::Pistol, SoundId::Pistol, 0.6f},
        {WeaponId::Rifle, SoundId::Rifle, 0.6f},
        {WeaponId::Shotgun, SoundId::Shotgun, 0.65f},
        {WeaponId::AssaultRifle, SoundId::AssaultRifle, 0.4f},
        {WeaponId::CatCannon, SoundId::CatShoot, 0.6f},
        {WeaponId::RocketLauncher, SoundId::RocketLauncher, 0.8f},
        {WeaponId::IonCannon, SoundId::IonCannonShoot, 0.6f},
        {WeaponId::Nuke, SoundId::Nuclear, 2.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(WeaponIndex(row.weapon));
        std::unique_ptr<Weapon> weapon(CreateWeapon(row.weapon));
        weapon->Select();
        // Starts the aim where the press will be, so the shot is not placed along a path from the
        // previous position.
        Weapon::lastCrosshairPosition = {900.0f, 100.0f};
        // Cleared after Select, because the particle gun's Select already plays its hum, which
        // would count as a second sound.
        sounds.Clear();
        Press(900, 100);
        // A new weapon fires in the first frame of a press. The 0.01 s step is shorter than the
        // shortest interval, 0.05 s, so no second shot falls due.
        Frame(*weapon, 0.01f);
        Release();
        // A frame with the button up: a late shot or a sound on letting go would raise the count
        // above one.
        Frame(*weapon, 0.01f);
        // Nothing is hit up there: the shot's own sound is all there is.
        ASSERT_EQ(sounds.All().size(), 1u);
        EXPECT_EQ(sounds.All()[0].id, row.sound);
        EXPECT_FALSE(sounds.All()[0].loop);
        EXPECT_EQ(sounds.All()[0].volume, row.volume);
        weapon->Deselect();
        // Ends what this row launched, such as an arrow or a missile, before the next weapon.
        // Sounds played meanwhile do no harm, since the record is cleared again before the next
        // press.
        ClearWorld();
    }
}

TEST_F(WeaponCatalogueTest, TheHumsOfTheMinigunAndTheParticleGunStartSilentAndLooping) {
    const struct {
        WeaponId weapon;
        SoundId hum;
    } rows[] = {{WeaponId::Minigun, SoundId::MinigunBackground},
                {WeaponId::IonCannon, SoundId::IonCannonBackground}};
    for (const auto& row : rows) {
        SCOPED_TRACE(WeaponIndex(row.weapon));
        std::unique_ptr<Weapon> weapon(CreateWeapon(row.weapon));
        // Cleared before Select here, because the sound that Select itself starts is the one under
        // test.
        sounds.Clear();
        weapon->Select();
        ASSERT_EQ(sounds.All().size(), 1u);
        EXPECT_EQ(sounds.All()[0].id, row.hum);
        EXPECT_TRUE(sounds.All()[0].loop);
        EXPECT_EQ(sounds.All()[0].volume, 0.0f);
        weapon->Deselect();
    }
}

// GetHitRadius gives the gun's base number, not its reach against a given crow: the shotgun
// answers 20, yet its blast reaches only 18 pixels beyond the hit box of a crow of scale 0.4.
TEST_F(WeaponCatalogueTest, InstantHitGunsHitWithTheirOwnRadiusAndDeathKind) {
    struct Row {
        WeaponId weapon;
        float radius;
        int kind;
    };
    for (const Row& row : {Row{WeaponId::Pistol, 4.0f, 0}, Row{WeaponId::Rifle, 7.0f, 2},
                           Row{WeaponId::Shotgun, 20.0f, 3}}) {
        SCOPED_TRACE(WeaponIndex(row.weapon));
        std::unique_ptr<Weapon> weapon(CreateWeapon(row.weapon));
        const Singel* gun = dynamic_cast<const Singel*>(weapon.get());
        // Stops the test before a null gun is used; the remaining rows are then not run.
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->GetHitRadius(), row.radius);
        EXPECT_EQ(gun->GetDeathKind(), row.kind);
    }
}

TEST_F(WeaponCatalogueTest, AnyOtherIndexGivesAPistol) {
    // The valid indices are 0 to 9, so -1 and 10 lie just outside each end. WeaponAt has to pass
    // them through unclamped, or GetWeaponEntry would find an entry instead of answering null.
    for (int index : {-1, 10, 1000}) {
        std::unique_ptr<Weapon> weapon(CreateWeapon(WeaponAt(index)));
        EXPECT_EQ(weapon->GetWeaponIndex(), WeaponId::Pistol) << index;
        EXPECT_EQ(GetWeaponEntry(WeaponAt(index)), nullptr) << index;
    }
}

}  // namespace
