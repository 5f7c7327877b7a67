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

class WeaponCatalogueTest : public WeaponTest {};

TEST_F(WeaponCatalogueTest, EveryWeaponHasItsNumbersAndCrosshair) {
    struct Row {
        const char16_t* name;
        int price;
        float interval;
        float maxRecoil;
        float recovery;
        float perShot;
        float crosshair;
        Rect cell;
    };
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
        std::unique_ptr<Weapon> weapon(CreateWeapon(i));
        EXPECT_EQ(weapon->GetWeaponIndex(), i);
        EXPECT_EQ(weapon->GetPrice(), row.price);
        EXPECT_EQ(GetWeaponEntry(i)->price, row.price);
        EXPECT_EQ(std::u16string(GetWeaponEntry(i)->name), row.name);
        EXPECT_EQ(weapon->GetFireInterval(), row.interval);
        EXPECT_EQ(weapon->GetMaxRecoil(), row.maxRecoil);
        EXPECT_EQ(weapon->GetRecoilRecovery(), row.recovery);
        EXPECT_EQ(weapon->GetRecoilPerShot(), row.perShot);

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
        EXPECT_TRUE(weapon->Deselect());
        EXPECT_FALSE(weapon->IsSelected());
        EXPECT_FALSE(Weapon::crosshair->IsVisible());
    }
}

TEST_F(WeaponCatalogueTest, EachWeaponsShotPlaysItsOwnSound) {
    // The minigun's looping shot sound is heard in its own tests.
    struct Row {
        int index;
        int sound;
    };
    const Row rows[] = {{0, 5}, {1, 3}, {2, 4}, {3, 7}, {4, 8}, {5, 9}, {7, 14}, {8, 16}, {9, 17}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        std::unique_ptr<Weapon> weapon(CreateWeapon(row.index));
        weapon->Select();
        Weapon::lastCrosshairPosition = {900.0f, 100.0f};
        const std::size_t before = SoundsPlayed().size();
        Press(900, 100);
        Frame(*weapon, 0.01f);
        Release();
        Frame(*weapon, 0.01f);
        const std::vector<int> sounds = SoundsPlayed();
        ASSERT_GT(sounds.size(), before);
        EXPECT_EQ(sounds[before], row.sound);
        weapon->Deselect();
        ClearWorld();
    }
}

TEST_F(WeaponCatalogueTest, InstantHitGunsHitWithTheirOwnRadiusAndDeathKind) {
    struct Row {
        int index;
        float radius;
        int kind;
    };
    for (const Row& row : {Row{1, 4.0f, 0}, Row{2, 7.0f, 2}, Row{3, 20.0f, 3}}) {
        std::unique_ptr<Weapon> weapon(CreateWeapon(row.index));
        const Singel* gun = dynamic_cast<const Singel*>(weapon.get());
        ASSERT_NE(gun, nullptr) << row.index;
        EXPECT_EQ(gun->GetHitRadius(), row.radius) << row.index;
        EXPECT_EQ(gun->GetDeathKind(), row.kind) << row.index;
    }
}

TEST_F(WeaponCatalogueTest, AnyOtherIndexGivesAPistol) {
    for (int index : {-1, 10, 1000}) {
        std::unique_ptr<Weapon> weapon(CreateWeapon(index));
        EXPECT_EQ(weapon->GetWeaponIndex(), 1) << index;
        EXPECT_EQ(GetWeaponEntry(index), nullptr) << index;
    }
}

}  // namespace
