#include <cmath>

#include "app/InputManager.h"
#include "ui/IUIScrollBar.h"
#include "ui/ToolkitFixture.h"

namespace {

// The high-score panel's bar: 20 x 20 cells and handle on a 256-pixel vertical track at
// (700, 100), so the arrows span 100-120 and 336-356 and the handle travels 196 pixels.
constexpr Rect kCell{0, 0, 20, 20};
constexpr Rect kTrack{700, 100, 20, 256};
constexpr float kTravel = 256 - 2 * 20 - 20;

class ScrollBarTest : public ToolkitTest {
protected:
    IUIScrollBar* MakeBar() {
        IUIScrollBar* bar = Make<IUIScrollBar>(u"Graphics/Scrollbar.png", 0.0f, 0.0f);
        bar->SetTextureRect(0, 80, 20, 20);
        bar->SetSize(20, 20);
        bar->Configure(u"Graphics/Scrollbar.png", IUIScrollBar::kVertical, kCell, kTrack);
        return bar;
    }
    // Where the handle must be for the bar's value.
    static float HandleY(const IUIScrollBar* bar) { return kTrack.y + 20 + kTravel * bar->value; }
};

TEST_F(ScrollBarTest, ConfigureBuildsArrowsAtTheTrackEndsAndComputesTheTravel) {
    IUIScrollBar* bar = MakeBar();
    EXPECT_EQ(bar->GetTravel(), 196);
    EXPECT_EQ(bar->GetArrow(0)->GetPosition().y, 100.0f);
    EXPECT_EQ(bar->GetArrow(1)->GetPosition().y, 336.0f);
    // Up and down arrows from the third row of cells, their pressed forms from the fourth.
    EXPECT_EQ(bar->GetArrow(0)->normalRect.y, 40.0f);
    EXPECT_EQ(bar->GetArrow(1)->normalRect.x, 20.0f);
    EXPECT_EQ(bar->GetArrow(1)->pressedRect.y, 60.0f);
    EXPECT_EQ(bar->pressedRect.y, 100.0f);
    EXPECT_EQ(bar->GetKind(), kKindScrollBar);
}

TEST_F(ScrollBarTest, HoldingAnArrowMovesTheValueBy01243PerSecond) {
    IUIScrollBar* bar = MakeBar();
    frames::Move(710, 346);
    frames::Press(710, 346);  // the down arrow
    for (int i = 0; i < 40; ++i) {
        frames::Run(0.05f);
    }
    EXPECT_NEAR(bar->value, 0.2486f, 1e-4f);
    EXPECT_NEAR(bar->GetPosition().y, HandleY(bar), 1e-3f);

    // Held long enough, the value stops at 1; the up arrow brings it back and stops at 0.
    for (int i = 0; i < 200; ++i) {
        frames::Run(0.05f);
    }
    EXPECT_EQ(bar->value, 1.0f);
    EXPECT_EQ(bar->GetPosition().y, 100.0f + 20.0f + kTravel);
    frames::Release(710, 346);
    frames::Run(0.05f);
    frames::Move(710, 110);
    frames::Press(710, 110);
    for (int i = 0; i < 200; ++i) {
        frames::Run(0.05f);
    }
    EXPECT_EQ(bar->value, 0.0f);
    EXPECT_EQ(bar->GetPosition().y, 120.0f);
}

TEST_F(ScrollBarTest, ATrackPressStepsAtMost015TowardsItEveryTenthOfASecond) {
    IUIScrollBar* bar = MakeBar();
    frames::Move(710, 300);
    frames::Press(710, 300);  // far below the handle at 120
    frames::Run(0.05f);
    EXPECT_FLOAT_EQ(bar->value, 0.15f);
    frames::Run(0.05f);
    EXPECT_FLOAT_EQ(bar->value, 0.15f);  // still cooling down
    frames::Run(0.05f);
    EXPECT_FLOAT_EQ(bar->value, 0.30f);

    // The steps go on until the handle comes under the press, which then holds it.
    for (int i = 0; i < 40; ++i) {
        frames::Run(0.05f);
    }
    EXPECT_FLOAT_EQ(bar->value, 0.90f);
    EXPECT_LE(bar->GetPosition().y, 300.0f);
    EXPECT_GT(bar->GetPosition().y + 20.0f, 300.0f);
    EXPECT_NEAR(bar->GetPosition().y, HandleY(bar), 1e-3f);
    EXPECT_TRUE(bar->IsDragging());

    // A press above the handle steps back up.
    frames::Release(710, 300);
    frames::Run(0.1f);
    frames::Run(0.1f);  // a frame without any press ends a capture the handle may have taken
    frames::Move(710, 125);
    frames::Press(710, 125);
    const float before = bar->value;
    frames::Run(0.1f);
    EXPECT_NEAR(bar->value, before - 0.15f, 1e-5f);
}

TEST_F(ScrollBarTest, DraggingTheHandleCapturesThePointerAndKeepsTheValueInRange) {
    IUIScrollBar* bar = MakeBar();
    frames::Move(710, 130);
    frames::Press(710, 130);  // on the handle (120-140)
    frames::Run();
    EXPECT_TRUE(bar->IsDragging());
    EXPECT_EQ(capturedElement, bar);

    // Pulled far below the track: the value stops at 1, the handle at the track's end.
    for (int y = 130; y <= 700; y += 10) {
        frames::Move(710, y);
        frames::Run();
        EXPECT_GE(bar->value, 0.0f);
        EXPECT_LE(bar->value, 1.0f);
        EXPECT_NEAR(bar->GetPosition().y, HandleY(bar), 1e-3f);
    }
    EXPECT_EQ(bar->value, 1.0f);
    const float dragged = bar->value;

    // Letting go ends the capture; the bar then no longer follows the mouse.
    frames::Release(710, 700);
    frames::Run();
    frames::Run();
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(capturedElement, nullptr);
    frames::Move(710, 150);
    frames::Run();
    EXPECT_EQ(bar->value, dragged);
}

TEST_F(ScrollBarTest, DraggingFollowsThePointerAlongTheTrack) {
    IUIScrollBar* bar = MakeBar();
    frames::Move(710, 130);
    frames::Press(710, 130);
    frames::Run();
    for (int y = 130; y <= 230; y += 5) {
        frames::Move(710, y);
        frames::Run();
    }
    // The handle trails the pointer by at most its own length.
    EXPECT_GT(bar->value, 0.0f);
    EXPECT_NEAR(bar->GetPosition().y + 10.0f, 230.0f, 20.0f);
}

TEST_F(ScrollBarTest, DeletingADraggedBarReleasesTheCapture) {
    IUIScrollBar* bar = new IUIScrollBar(u"Graphics/Scrollbar.png", 0.0f, 0.0f);
    bar->SetSize(20, 20);
    bar->Configure(u"Graphics/Scrollbar.png", IUIScrollBar::kVertical, kCell, kTrack);
    frames::Move(710, 130);
    frames::Press(710, 130);
    frames::Run();
    ASSERT_EQ(capturedElement, bar);
    UIRoot::Get().DeleteChild(bar);
    EXPECT_EQ(capturedElement, nullptr);
    frames::Release(710, 130);
    frames::Run();  // would reach the deleted bar through the capture
}

}  // namespace
