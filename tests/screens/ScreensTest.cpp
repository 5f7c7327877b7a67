/*
 * Drives whole screens without real input: the tests set a button's clicked flag, advance the
 * screen by fixed time steps and read back its labels, buttons and nextState. Results also pass
 * through the shared GameSession, which the screens read when set up and change when points are
 * spent or gained, so each test prepares the session before it builds the screen.
 */
#include <gtest/gtest.h>

#include "app/StateManager.h"
#include "highscores/HighScoreContainer.h"
#include "screens/ScreenFixture.h"
#include "screens/StateGameComplete.h"
#include "screens/StateMenu.h"
#include "screens/StatePreGame.h"
#include "screens/StateViewHighScore.h"
#include "ui/IUIButton.h"
#include "ui/IUIText.h"
#include "weapons/GameSession.h"
#include "weapons/Weapon.h"

namespace {

using ScreensTest = ScreenTest;

TEST_F(ScreensTest, MenuButtonsWorkOnlyOnceArrivedAndStartWinsOverQuit) {
    StateManager manager;
    auto* menu = new StateMenu;
    manager.SetState(menu);
    ASSERT_TRUE(menu->initialised);

    // Still sliding in: a click the button reported is not acted on.
    menu->GetButton(2)->clicked = true;
    ASSERT_TRUE(manager.Update(0.016f));
    // A nextState that points to the screen itself means that it stays.
    EXPECT_EQ(menu->nextState, menu);

    int frames = 0;
    // The limit of 600 frames, 10 s of game time, ends the loop if the menu never arrives.
    while (!menu->TransitionIn(1.0f / 60.0f) && frames < 600) {
        ++frames;
    }
    // About 1.3 s at 60 frames per second, then exactly on 568.
    EXPECT_NEAR(frames / 60.0f, 1.3f, 0.2f);
    EXPECT_EQ(menu->GetButton(0)->GetPosition().y, 568.0f);

    // Both clicks are pending in the same update, so the order in which the menu handles them
    // decides; button 0 leads to the shop.
    menu->GetButton(0)->clicked = true;
    menu->GetButton(2)->clicked = true;
    menu->Update(0.016f);
    ASSERT_NE(menu->nextState, nullptr);
    EXPECT_NE(dynamic_cast<StatePreGame*>(menu->nextState), nullptr);
    EXPECT_NE(menu->transition, nullptr);
}

TEST_F(ScreensTest, ShopAtTheStartOwnsOnlyTheBowAndSellsAtExactlyThePrice) {
    {
        // The inner scope destroys this shop before the session changes; the one built below then
        // reads the new score and round from the start.
        StatePreGame shop;
        ASSERT_TRUE(shop.Init());
        EXPECT_FALSE(shop.GetWeaponButton(WeaponId::Bow)->disabled);
        EXPECT_EQ(shop.GetPriceLabel(WeaponId::Bow)->GetText(), u"");
        // Counts on the bow coming before the pistol in the weapon order, so the loop covers every
        // weapon but the bow.
        for (int i = WeaponIndex(WeaponId::Pistol); i < kWeaponCount; ++i) {
            EXPECT_TRUE(shop.GetWeaponButton(WeaponAt(i))->disabled) << i;
            EXPECT_NE(shop.GetPriceLabel(WeaponAt(i))->GetText(), u"") << i;
        }
        // Before any round is played the label holds a single space, not an empty text. The round
        // shown is the session's round plus one: 0 gives "Round 1", and 1 below gives "Round 2".
        EXPECT_EQ(shop.GetLastRoundText()->GetText(), u" ");
        EXPECT_EQ(shop.GetRoundText()->GetText(), u"Round 1 / 20");
    }

    GameSession& session = GameSession::Get();
    session.score = 2000;  // the pistol's price
    session.round = 1;
    session.roundScore = 345;
    StatePreGame shop;
    ASSERT_TRUE(shop.Init());
    EXPECT_EQ(shop.GetLastRoundText()->GetText(), u"Last round: +345");
    EXPECT_EQ(shop.GetRoundText()->GetText(), u"Round 2 / 20");
    ASSERT_FALSE(shop.GetWeaponButton(WeaponId::Pistol)->disabled);
    shop.GetWeaponButton(WeaponId::Pistol)->clicked = true;
    shop.Update(0.016f);
    // 2000 - 2000 = 0: having exactly the price is enough, and all of it is spent.
    EXPECT_EQ(session.score, 0);
    ASSERT_NE(session.currentWeapon, nullptr);
    EXPECT_EQ(session.currentWeapon->GetWeaponIndex(), WeaponId::Pistol);
    EXPECT_EQ(shop.GetPriceLabel(WeaponId::Pistol)->GetText(), u"");
    // The owned bow stays selectable.
    EXPECT_FALSE(shop.GetWeaponButton(WeaponId::Bow)->disabled);
    for (int i = WeaponIndex(WeaponId::Rifle); i < kWeaponCount; ++i) {
        EXPECT_TRUE(shop.GetWeaponButton(WeaponAt(i))->disabled) << i;
    }
    // Buying a weapon does not leave the shop.
    EXPECT_EQ(shop.nextState, &shop);
}

// The bonus waits 1.5 s. After 1.0 + 0.49 = 1.49 s nothing has moved; the next step reaches 1.51 s
// and counts with its full 0.02 s: 900000 * 4 * 0.02 = 72000 go from the bonus to the score. The
// sum of the two stays 905000.
TEST_F(ScreensTest, RoundBonusWaitsThenFlowsInAtFourTimesItsRemainderPerSecond) {
    GameSession& session = GameSession::Get();
    session.round = 12;
    session.score = 5000;
    StateGameComplete complete;
    complete.SetUp(false);
    ASSERT_TRUE(complete.initialised);
    EXPECT_EQ(complete.GetBonus(), 900000);
    EXPECT_EQ(complete.GetBonusText()->GetText(), u"Roundbonus: 900000");

    complete.Update(1.0f);
    complete.Update(0.49f);
    EXPECT_EQ(complete.GetBonus(), 900000);
    complete.Update(0.02f);
    EXPECT_EQ(complete.GetBonus(), 900000 - 72000);
    EXPECT_EQ(session.score, 5000 + 72000);
    EXPECT_EQ(complete.GetScoreText()->GetText(), u"Your score: 77000");
}

// With the crows dealt with, the expected bonus fits 100000 for each round from the current one to
// the 20th: one in round 20, nine in round 12 of the test above. With crows left, the current
// round does not count, so round 20 gives 0. Round 21 has a bonus of 0 as well but a text of its
// own, so the text cannot be derived from the amount alone.
TEST_F(ScreensTest, RoundBonusTextAtTheEndOfTheLastRound) {
    struct Case {
        int round;
        bool crowsRemain;
        std::int32_t bonus;
        const char16_t* text;
    };
    const Case cases[] = {
        {20, true, 0, u"Roundbonus: 0"},
        {21, true, 0, u"No Roundbonus"},
        {20, false, 100000, u"Roundbonus: 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        GameSession::Get().round = c.round;
        StateGameComplete complete;
        complete.SetUp(c.crowsRemain);
        EXPECT_EQ(complete.GetBonus(), c.bonus);
        EXPECT_EQ(complete.GetBonusText()->GetText(), c.text);
    }
}

TEST_F(ScreensTest, HighScorePanelCountsAsArrivedAtTheTenthFrame) {
    StateViewHighScore screen;
    ASSERT_TRUE(screen.Init());
    for (int frame = 1; frame <= 10; ++frame) {
        screen.TransitionIn(0.05f);
        const float y = screen.GetPanel()->GetPosition().y;
        if (frame < 10) {
            EXPECT_GT(y, 384.0f) << frame;
        } else {
            EXPECT_LE(y, 384.0f);
            // The last step may carry the panel past 384, but by less than 52.
            EXPECT_GT(y, 332.0f);
        }
    }
    EXPECT_FALSE(screen.TransitionIn(0.05f));  // the back button is still travelling
}

}  // namespace
