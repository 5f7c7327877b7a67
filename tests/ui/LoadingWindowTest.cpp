/*
 * Checks the connection window's two looks, waiting and failed, and the way back from one to the
 * other. Show brings up the waiting look with its spinning icon, ShowFailure swaps the icon for an
 * OK button, and a click on that button hides the window from within its own Update.
 */
#include <cmath>

#include "app/InputManager.h"
#include "ui/IUIButton.h"
#include "ui/IUIText.h"
#include "ui/LoadingWindow.h"
#include "ui/ToolkitFixture.h"

namespace {

class LoadingWindowTest : public ToolkitTest {
protected:
    // The window is hidden after Configure, so each test has to bring it up through Show.
    LoadingWindow* MakeWindow() {
        LoadingWindow* window = Make<LoadingWindow>(u"Graphics/VapenBakgrund.png", 400.0f, 200.0f);
        window->Configure(u"Connection failed!", u"Connecting...");
        window->Hide();
        return window;
    }
};

TEST_F(LoadingWindowTest, ShowsTheWaitingLookWithASpinningIcon) {
    LoadingWindow* window = MakeWindow();
    window->Show();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetMessage()->GetText(), u"Connecting...");
    EXPECT_TRUE(window->GetMessage()->IsVisible());
    EXPECT_TRUE(window->GetIcon()->IsVisible());
    EXPECT_FALSE(window->GetOkButton()->IsVisible());
    EXPECT_EQ(window->GetColor().a, 0.5f);
    // The parts sit on the window's centre line.
    EXPECT_EQ(window->GetIcon()->GetPosition().x, 400.0f + 215 / 2.0f);
    // The button is 64 wide, so half of that is taken off the centre line at 507.5, giving 475.5.
    EXPECT_EQ(window->GetOkButton()->GetPosition().x, 400.0f + 215 / 2.0f - 32);
    EXPECT_EQ(window->GetMessage()->GetAnchor().y, 216.0f);

    const float start = window->GetIcon()->GetRotation();
    for (int i = 0; i < 4; ++i) {
        frames::Run(0.125f);
    }
    // Four steps of 0.125 s make half a second, and 200 degrees in that time means 400 per second.
    // The remainder by 360 allows for an angle that wraps round.
    EXPECT_NEAR(window->GetIcon()->GetRotation(), std::fmod(start + 200.0f, 360.0f), 1e-3f);
}

TEST_F(LoadingWindowTest, OkOnTheFailureNoticeHidesTheWindowInTheFrameOfTheClick) {
    LoadingWindow* window = MakeWindow();
    window->Show();
    window->ShowFailure();
    EXPECT_EQ(window->GetMessage()->GetText(), u"Connection failed!");
    EXPECT_FALSE(window->GetIcon()->IsVisible());
    EXPECT_TRUE(window->GetOkButton()->IsVisible());
    EXPECT_EQ(window->GetColor().g, 0.6f);

    // OK is 64 x 16 at (475.5, 232).
    frames::Move(520, 240);
    frames::Press(520, 240);
    frames::Run();
    EXPECT_TRUE(window->GetOkButton()->armed);
    // No frame runs after the release, so the direct Update call below is the first to see the
    // click. It returns false in that one call and true again once the click is over.
    frames::Release(520, 240);
    // The window's own turn in the tree's update of the release frame.
    EXPECT_FALSE(window->Update(0.016f));
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(window->GetOkButton()->IsVisible());
    EXPECT_FALSE(window->GetMessage()->IsVisible());
    frames::Run();
    EXPECT_FALSE(window->GetOkButton()->clicked);  // reported once
    EXPECT_TRUE(window->Update(0.016f));

    // Shown again after the failure: the waiting look is back.
    window->Show();
    EXPECT_EQ(window->GetMessage()->GetText(), u"Connecting...");
    EXPECT_TRUE(window->GetIcon()->IsVisible());
    EXPECT_FALSE(window->GetOkButton()->IsVisible());
    // The failure look had lowered green to 0.6, so Show must restore the tint as well as the
    // parts.
    EXPECT_EQ(window->GetColor().g, 1.0f);
}

}  // namespace
