// The points a shot or a combo scored show once, as a "+N" pop-up at the kills, and the marks of
// a shot never change the game's random draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Random.h"
#include "ui/IUIText.h"
#include "weapons/AssaultRifle.h"
#include "weapons/Pistol.h"
#include "weapons/Rifle.h"
#include "weapons/ShotLook.h"
#include "weapons/Shotgun.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalogue.h"
#include "weapons/WeaponFixture.h"
#include "world/CrowManager.h"
#include "world/ScorePopup.h"
#include "world/ShotEffects.h"

namespace {

class ScorePopupTest : public WeaponTest {
protected:
    // The texts of the pop-ups showing now, in order.
    static std::vector<std::u16string> PopupTexts() {
        std::vector<std::u16string> texts;
        const ShotEffects& effects = ShotEffects::Get();
        for (std::size_t i = 0; i < effects.GetPopupCount(); ++i) {
            texts.push_back(effects.GetPopup(i)->GetText().GetText());
        }
        return texts;
    }
    static std::u16string Plus(int points) {
        std::u16string text = u"+";
        for (char c : std::to_string(points)) {
            text += static_cast<char16_t>(c);
        }
        return text;
    }
};

TEST_F(ScorePopupTest, AShotThatKillsThreeShowsOnePopupWithItsPointsAtTheKills) {
    // A shotgun blast scores the square of its kills, an instant hit the kill points of its
    // crows: either way the pop-up says what the score gained, where the shot struck.
    struct Case {
        const char* name;
        Weapon* weapon;
        float spacing;
    };
    Shotgun shotgun;
    Rifle rifle;
    const Case cases[] = {{"shotgun", &shotgun, 4.0f}, {"rifle", &rifle, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWorld();
        c.weapon->Select();
        for (int i = 0; i < 3; ++i) {
            SpawnCrow(600.0f + c.spacing * static_cast<float>(i), 200.0f, 0.5f);
        }
        const int before = Score();
        Aim(*c.weapon, 601, 200);
        Click(*c.weapon, 601, 200, 0.01f);
        const int gained = Score() - before;
        ASSERT_EQ(Weapon::multiKillCount, 3);
        ASSERT_GT(gained, 0);
        EXPECT_EQ(PopupTexts(), std::vector<std::u16string>{Plus(gained)});
        const ScorePopup* popup = ShotEffects::Get().GetPopup(0);
        ASSERT_NE(popup, nullptr);
        EXPECT_NEAR(popup->GetPosition().x, 601.0f, 1.0f);
        EXPECT_LT(popup->GetPosition().y, 200.0f);
        EXPECT_GT(popup->GetPosition().y, 150.0f);
        EXPECT_TRUE(popup->GetText().IsVisible());
        Weapon::multiKillCount = 0;
        c.weapon->Deselect();
    }
}

TEST_F(ScorePopupTest, AMissShowsNoPopupAndAPopupRisesFadesAndGoes) {
    Pistol pistol;
    pistol.Select();
    Aim(pistol, 500, 500);
    Click(pistol, 500, 500, 0.01f);
    EXPECT_TRUE(PopupTexts().empty());

    SpawnCrow(300.0f, 300.0f);
    Frames(pistol, 5, 0.02f);
    Aim(pistol, 300, 300);
    Click(pistol, 300, 300, 0.01f);
    ASSERT_EQ(PopupTexts(), std::vector<std::u16string>{u"+100"});
    const ScorePopup* popup = ShotEffects::Get().GetPopup(0);
    const float startY = popup->GetPosition().y;
    ShotEffects::Get().Update(0.3f);
    EXPECT_LT(popup->GetPosition().y, startY - 10.0f);
    EXPECT_EQ(popup->GetText().GetColor().a, 1.0f);
    ShotEffects::Get().Update(0.3f);
    EXPECT_LT(popup->GetText().GetColor().a, 1.0f);
    EXPECT_GT(popup->GetText().GetColor().a, 0.0f);
    ShotEffects::Get().Update(0.25f);
    EXPECT_EQ(ShotEffects::Get().GetPopupCount(), 0u);
}

TEST_F(ScorePopupTest, AComboShowsOnePopupWithItsPointsAtItsLastKillWhenItCloses) {
    AssaultRifle rifle;
    rifle.Select();
    SpawnCrow(100, 300);
    SpawnCrow(200, 300);
    SpawnCrow(300, 300);
    Aim(rifle, 100, 300);
    Press(100, 300);
    // A shot every 0.1 s: the three crows fall to the shots at 0, 0.1 and 0.2 s.
    const float dt = 0.01f;
    for (int frame = 0; frame <= 20; ++frame) {
        if (frame == 10 || frame == 20) {
            Aim(rifle, 100.0f + 10.0f * static_cast<float>(frame), 300);
        }
        Frame(rifle, dt);
        if (frame == 20) {
            Aim(rifle, 800, 100);
        }
        EXPECT_TRUE(PopupTexts().empty()) << "frame " << frame;
    }
    Frames(rifle, 16, dt);
    EXPECT_TRUE(PopupTexts().empty()) << "the combo is still open";
    Frames(rifle, 3, dt);
    ASSERT_EQ(Score(), 606);
    ASSERT_EQ(PopupTexts(), std::vector<std::u16string>{u"+606"});
    EXPECT_NEAR(ShotEffects::Get().GetPopup(0)->GetPosition().x, 300.0f, 1.0f);
    Release();
}

TEST_F(ScorePopupTest, ShotMarksLeaveTheGamesRandomDrawsAsTheyWere) {
    // Every mark a shot can leave, for every weapon, between a seed and the next draw: the draw
    // is the one the seed gives without them.
    SeedRand(7);
    const int expected = Rand();
    SeedRand(7);
    ShotEffects& effects = ShotEffects::Get();
    for (int i = 0; i < kWeaponCount; ++i) {
        ShotLook::Show(WeaponAt(i), Vector2{400.0f, 300.0f}, 2);
    }
    effects.Scatter({400.0f, 300.0f}, 30.0f, 12, 9.0f, Color{}, 0.3f);
    effects.Fireball({400.0f, 300.0f}, 150.0f, 0.45f);
    effects.Ring({400.0f, 300.0f}, 160.0f, Color{}, 0.35f);
    effects.CatBrawl({400.0f, 300.0f}, 2.0f);
    effects.ShowPoints(646, {400.0f, 300.0f});
    effects.Update(0.1f);
    EXPECT_GT(effects.GetSparkCount(), 10u);
    EXPECT_EQ(Rand(), expected);
}

}  // namespace
